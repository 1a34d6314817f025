#include "zip/InputBuffer.h"

namespace zip {

void InputBuffer::append(std::span<const uint8_t> bytes) {
    // Compact when the consumed prefix is large and at least half the buffer,
    // so a long download costs amortised linear copying, not quadratic.
    if (pos_ > 0 && pos_ >= data_.size() / 2) {
        data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
    data_.insert(data_.end(), bytes.begin(), bytes.end());
}

uint8_t InputBuffer::readU8() {
    need(1);
    return data_[pos_++];
}

uint16_t InputBuffer::readU16() {
    need(2);
    const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t InputBuffer::readU32() {
    need(4);
    const uint32_t v = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) | (uint32_t(data_[pos_ + 2]) << 16) |
                       (uint32_t(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
}

std::span<const uint8_t> InputBuffer::readBytes(size_t n) {
    need(n);
    std::span<const uint8_t> out(data_.data() + pos_, n);
    pos_ += n;
    return out;
}

void InputBuffer::skip(size_t n) {
    need(n);
    pos_ += n;
}

void InputBuffer::unread(size_t n) {
    if (n > pos_) throw std::out_of_range("InputBuffer: cannot step back that far");
    pos_ -= n;
}

}  // namespace zip
