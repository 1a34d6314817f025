#pragma once
// A block of bytes that never change once made, held whole by whatever reads
// views of it (SharedBytes): a library's pictures and sounds, a zip entry's
// data. The bytes live either in memory of the block's own or in a file
// mapped read-only, so that a large file is read by the kernel straight from
// its page cache, without a buffer of fresh pages and a copy into it.
//
// A mapped file cut short by someone else while mapped would end the process
// with a bus error on the first read past its new end. FileMapping catches
// that read: the missing pages read as zeros from then on and the block
// answers intact() false. Whoever reads the bytes asks intact() after its
// read and reports the file as damaged instead of using what it read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/files/ByteBuffer.h"
#include "rt/files/HugePageBuffer.h"

namespace rt {

class FileMapping;

class ByteBlock {
public:
    // Bytes of its own, taken from `own` (its storage, not a copy).
    explicit ByteBlock(std::vector<uint8_t> own);
    explicit ByteBlock(ByteBuffer own);
    explicit ByteBlock(HugePageBuffer own);
    // The file at `path`: mapped read-only where it can be, else read into
    // memory of its own. Throws IOError naming the path and the reason.
    static std::shared_ptr<const ByteBlock> ofFile(const std::string& path);
    ~ByteBlock();
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }

    // False once the file under a mapped block was cut short while mapped:
    // a read since may have seen zeros where the file's bytes were.
    bool intact() const;
    bool mapped() const { return mapping_ != nullptr; }
    // What a reader that found it not intact says.
    std::string cutShortText() const;
    // The file the block was made from ("" for bytes of its own).
    const std::string& path() const { return path_; }

    // Whether the bytes are a ByteBuffer of its own (or none) that
    // takeBuffer can hand over whole.
    bool holdsBuffer() const { return !mapping_ && vector_.empty() && large_.empty(); }
    // The buffer the bytes lie in, moved out; the block is empty after.
    ByteBuffer takeBuffer();

private:
    ByteBlock() = default;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::vector<uint8_t> vector_;
    ByteBuffer buffer_;  // bytes of its own that were never zeroed (a file read, an inflated body)
    HugePageBuffer large_;  // bytes of its own in large pages (the unscrambled model library)
    std::unique_ptr<FileMapping> mapping_;
    std::string path_;
};

}  // namespace rt
