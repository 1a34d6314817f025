#pragma once
// The bytes an archive parse has received but not yet consumed.
//
// Two ways in. A streamed download hands its bytes over in chunks of any
// size: the reader appends each chunk here (a copy) and the parse states
// consume from the front. A file read whole, or bytes in memory, are held
// instead: the parse reads them where they lie, as far as reveal() has let
// it (what has "arrived" so far), and entries keep views of their data in
// that buffer rather than copies of it.
//
// Bytes that were read stay in memory until the next append, so a state that
// read a few bytes too far (the data-descriptor check) can step back over them.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "rt/files/SharedBytes.h"

namespace zip {

class InputBuffer {
public:
    InputBuffer() = default;
    // A copy of the bytes, all of them available.
    explicit InputBuffer(std::span<const uint8_t> bytes);
    // Holds `whole`, the parse's own buffer (an entry may take it over once
    // nothing else holds it); the first `arrived` bytes are available
    // (reveal() makes more).
    InputBuffer(rt::ByteBuffer whole, size_t arrived);
    // Holds `whole` as it is (a file mapped, say), shared with whoever else holds it.
    InputBuffer(rt::SharedBytes::Buffer whole, size_t arrived);

    // Appends a chunk; consumed bytes are dropped first when they dominate.
    // Not for a held buffer (a logic_error): its bytes are revealed instead.
    void append(std::span<const uint8_t> bytes);
    // A held buffer: its first `arrived` bytes are available (never fewer
    // than before, never more than it holds).
    void reveal(size_t arrived);
    bool holds() const { return held_ != nullptr; }

    size_t bytesAvailable() const { return end_ - pos_; }
    bool empty() const { return bytesAvailable() == 0; }

    uint8_t readU8();
    uint16_t readU16();  // little-endian
    uint32_t readU32();  // little-endian
    // The next n bytes, consumed; valid until the next append.
    std::span<const uint8_t> readBytes(size_t n);
    // The next n bytes, consumed, kept for as long as needed: a view of a
    // held buffer, a copy of appended chunks.
    rt::SharedBytes readShared(size_t n);
    // The bytes not yet consumed, without consuming them.
    std::span<const uint8_t> peek() const { return {base() + pos_, end_ - pos_}; }
    void skip(size_t n);
    // Steps back over bytes consumed since the last append.
    void unread(size_t n);

private:
    const uint8_t* base() const { return held_ ? held_->data() : data_.data(); }
    void need(size_t n) const {
        if (bytesAvailable() < n) throw std::out_of_range("InputBuffer: read past the available bytes");
    }
    std::vector<uint8_t> data_;    // appended chunks
    rt::SharedBytes::Buffer held_;  // or a buffer held whole
    size_t pos_ = 0;
    size_t end_ = 0;  // the available bytes end here
};

}  // namespace zip
