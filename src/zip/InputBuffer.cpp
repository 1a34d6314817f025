/*
 * Keeps the bytes a parse may read. They are either copies of appended chunks in data_ or a shared
 * buffer in held_. pos_ is the next byte to read and end_ the end of what is available. Every read
 * calls need() first, which throws out_of_range instead of reading past end_.
 */
#include "zip/InputBuffer.h"

#include <algorithm>

namespace zip {

InputBuffer::InputBuffer(std::span<const uint8_t> bytes) : data_(bytes.begin(), bytes.end()), end_(data_.size()) {}

InputBuffer::InputBuffer(rt::ByteBuffer whole, size_t arrived)
    : held_(std::make_shared<const rt::ByteBlock>(std::move(whole))) {
    reveal(arrived);
}

InputBuffer::InputBuffer(rt::SharedBytes::Buffer whole, size_t arrived) : held_(std::move(whole)) {
    // An empty handle is refused, as base() would have no data to point at.
    if (!held_) throw std::logic_error("InputBuffer: no buffer to hold");
    reveal(arrived);
}

void InputBuffer::append(std::span<const uint8_t> bytes) {
    if (held_) throw std::logic_error("InputBuffer: a held buffer takes no chunks");
    // Compact when the consumed prefix is large and at least half the buffer,
    // so a long download costs amortised linear copying, not quadratic.
    if (pos_ > 0 && pos_ >= data_.size() / 2) {
        data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    end_ = data_.size();
}

void InputBuffer::reveal(size_t arrived) {
    if (!held_) throw std::logic_error("InputBuffer: only a held buffer is revealed");
    // end_ only grows and never passes the buffer's size. With 1000 bytes held and end_ at 300,
    // reveal(200) keeps 300 and reveal(5000) gives 1000.
    end_ = std::max(end_, std::min(arrived, held_->size()));
}

uint8_t InputBuffer::readU8() {
    need(1);
    return base()[pos_++];
}

uint16_t InputBuffer::readU16() {
    need(2);
    const uint8_t* p = base() + pos_;
    pos_ += 2;
    // Example: bytes 0x34, 0x12 are read as 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t InputBuffer::readU32() {
    need(4);
    const uint8_t* p = base() + pos_;
    pos_ += 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::span<const uint8_t> InputBuffer::readBytes(size_t n) {
    need(n);
    // The span points into data_ or the held buffer, and an append may move or compact data_.
    std::span<const uint8_t> out(base() + pos_, n);
    pos_ += n;
    return out;
}

rt::SharedBytes InputBuffer::readShared(size_t n) {
    need(n);
    const size_t at = pos_;
    pos_ += n;
    // A held buffer gives a view that shares it. Appended chunks are copied, because data_ changes
    // on the next append.
    if (held_) return rt::SharedBytes(held_, at, n);
    return rt::SharedBytes(std::vector<uint8_t>(data_.begin() + static_cast<std::ptrdiff_t>(at),
                                                data_.begin() + static_cast<std::ptrdiff_t>(at + n)));
}

void InputBuffer::skip(size_t n) {
    need(n);
    pos_ += n;
}

void InputBuffer::unread(size_t n) {
    // Only pos_ bounds the step, so a compaction, which resets pos_ to zero, also removes any room
    // to step back.
    if (n > pos_) throw std::out_of_range("InputBuffer: cannot step back that far");
    pos_ -= n;
}

}  // namespace zip
