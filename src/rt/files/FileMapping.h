#pragma once
// A file mapped read-only into memory, guarded against the file being cut
// short while mapped.
//
// Reading a mapped page that lies past the file's end raises SIGBUS. The
// process keeps one handler for it: a fault inside a live mapping puts
// zero-filled pages over the rest of that mapping, marks it cut short and
// lets the read go on (it then reads zeros); a fault anywhere else goes to
// the handler that was there before (by default, the end of the process, as
// without this guard). A read that ends inside the file's new last page sees
// zeros without a fault: intact() also compares the file's size now with the
// size mapped. At most kMostMappings files are mapped at once; open()
// answers null beyond that, or where the file cannot be mapped, and the
// caller reads the file instead.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rt {

class FileMapping {
public:
    static constexpr size_t kMostMappings = 64;

    // Maps the open file `fd` of `size` bytes (more than 0), keeping a
    // handle of its own on it; null when it cannot.
    static std::unique_ptr<FileMapping> open(int fd, size_t size);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    // False once the file was found cut short (by a read past its end, or by its size).
    bool intact() const;
    // Files mapped now (for tests and figures).
    static size_t live();

private:
    FileMapping(uint8_t* data, size_t size, size_t slot, int fd) : data_(data), size_(size), slot_(slot), fd_(fd) {}
    uint8_t* data_;
    size_t size_;
    size_t slot_;
    int fd_;
};

}  // namespace rt
