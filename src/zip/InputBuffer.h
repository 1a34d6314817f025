#pragma once
// The bytes an archive parse has received but not yet consumed.
//
// A streamed download hands its bytes over in chunks of any size; the reader
// appends each chunk here and the parse states consume from the front. Bytes
// that were read stay in memory until the next append, so a state that read
// a few bytes too far (the data-descriptor check) can step back over them.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace zip {

class InputBuffer {
public:
    InputBuffer() = default;
    explicit InputBuffer(std::span<const uint8_t> bytes) : data_(bytes.begin(), bytes.end()) {}

    // Appends a chunk; consumed bytes are dropped first when they dominate.
    void append(std::span<const uint8_t> bytes);

    size_t bytesAvailable() const { return data_.size() - pos_; }
    bool empty() const { return bytesAvailable() == 0; }

    uint8_t readU8();
    uint16_t readU16();  // little-endian
    uint32_t readU32();  // little-endian
    // The next n bytes, consumed; valid until the next append.
    std::span<const uint8_t> readBytes(size_t n);
    // The bytes not yet consumed, without consuming them.
    std::span<const uint8_t> peek() const { return {data_.data() + pos_, data_.size() - pos_}; }
    void skip(size_t n);
    // Steps back over bytes consumed since the last append.
    void unread(size_t n);

private:
    void need(size_t n) const {
        if (bytesAvailable() < n) throw std::out_of_range("InputBuffer: read past the available bytes");
    }
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
};

}  // namespace zip
