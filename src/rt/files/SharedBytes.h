#pragma once
// Bytes that may lie inside a larger buffer held with others, such as a
// picture's bytes where they lie in its library's file: a library keeps the
// file and its pictures read from it, not a second copy of every picture.
// Copying one copies a hold on the buffer, not the bytes; the bytes never
// change. The buffer may be a mapped file: a reader asks intact() after
// reading, since the file may have been cut short under it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "rt/files/ByteBlock.h"

namespace rt {

class SharedBytes {
public:
    using Buffer = std::shared_ptr<const ByteBlock>;

    SharedBytes() = default;
    // Bytes of their own (a model built in memory).
    SharedBytes(std::vector<uint8_t> own)  // NOLINT(google-explicit-constructor): models are built from vectors
        : buffer_(std::make_shared<const ByteBlock>(std::move(own))), data_(buffer_->data()), size_(buffer_->size()) {}
    // `size` bytes at `offset` in `buffer`, which they keep alive.
    SharedBytes(Buffer buffer, size_t offset, size_t size) : buffer_(std::move(buffer)) {
        if (!buffer_ || offset > buffer_->size() || size > buffer_->size() - offset)
            throw std::out_of_range("SharedBytes: the range lies outside its buffer");
        data_ = buffer_->data() + offset;
        size_ = size;
    }

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    std::vector<uint8_t> copy() const { return {begin(), end()}; }
    // The first n bytes (all of them when there are fewer), in the same buffer.
    SharedBytes first(size_t n) const {
        SharedBytes out = *this;
        if (n < size_) out.size_ = n;
        return out;
    }
    // False when the bytes lie in a mapped file that was cut short while
    // mapped: what was read of them since may be zeros.
    bool intact() const { return !buffer_ || buffer_->intact(); }
    // The buffer the bytes lie in (null for no bytes).
    const Buffer& buffer() const { return buffer_; }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
        return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
    }

private:
    Buffer buffer_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace rt
