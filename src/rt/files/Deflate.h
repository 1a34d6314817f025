#pragma once
// zlib and raw-deflate through zlib, with a hard bound on what inflating may
// produce: a damaged or hostile stream gives an IOError, never a huge buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rt/files/ByteBuffer.h"

namespace rt::deflate {

enum class Format { Zlib, Raw };

std::vector<uint8_t> compress(const uint8_t* data, size_t size, Format format, int level = 6);
// Inflates a complete stream. IOError when the data are damaged, cut short,
// or would inflate to more than maxSize bytes. The buffer grows unzeroed: only
// what the stream wrote is kept.
ByteBuffer inflate(const uint8_t* data, size_t size, Format format, size_t maxSize);

}  // namespace rt::deflate
