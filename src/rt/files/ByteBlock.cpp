/*
 * Builds immutable byte blocks from three owned storage types or from a file. Each constructor
 * points data_ and size_ into the storage it just moved in. ofFile tries a read-only mapping and
 * otherwise reads the file whole, and intact() asks the mapping whether the file was cut short.
 */
#include "rt/files/ByteBlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/FileMapping.h"

namespace rt {

ByteBlock::ByteBlock(std::vector<uint8_t> own) : vector_(std::move(own)) {
    data_ = vector_.data();
    size_ = vector_.size();
}

ByteBlock::ByteBlock(ByteBuffer own) : buffer_(std::move(own)) {
    data_ = buffer_.data();
    size_ = buffer_.size();
}

ByteBlock::ByteBlock(HugePageBuffer own) : large_(std::move(own)) {
    data_ = large_.data();
    size_ = large_.size();
}

ByteBlock::~ByteBlock() = default;

std::shared_ptr<const ByteBlock> ByteBlock::ofFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // When the file cannot be opened, readWholeFile is left to fail, so the reported reason comes
    // from that read.
    if (fd < 0) return std::make_shared<const ByteBlock>(readWholeFile(path));  // says why
    struct stat st {};
    std::unique_ptr<FileMapping> mapping;
    // Only a regular file with bytes is mapped; an empty file, or a pipe or device, is read whole
    // instead.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        mapping = FileMapping::open(fd, static_cast<size_t>(st.st_size));
    ::close(fd);
    if (!mapping) {
        auto b = std::make_shared<ByteBlock>(readWholeFile(path));
        b->path_ = path;
        return b;
    }
    // Built with new because make_shared cannot reach the private default constructor.
    std::shared_ptr<ByteBlock> b(new ByteBlock);
    b->data_ = mapping->data();
    b->size_ = mapping->size();
    b->mapping_ = std::move(mapping);
    b->path_ = path;
    return b;
}

bool ByteBlock::intact() const { return !mapping_ || mapping_->intact(); }

std::string ByteBlock::cutShortText() const {
    return "the file " + (path_.empty() ? std::string("mapped") : path_) +
           " was cut short while in use (changed by another program?)";
}

ByteBuffer ByteBlock::takeBuffer() {
    ByteBuffer out = std::move(buffer_);
    // The moved-from buffer's state is not specified, so it is cleared, and data_ is nulled so the
    // block reads as empty rather than pointing into the handed-over storage.
    buffer_.clear();
    data_ = nullptr;
    size_ = 0;
    return out;
}

}  // namespace rt
