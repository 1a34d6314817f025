#pragma once
// CRC-32 (the one of zip, zlib and PNG), continued from a previous value like
// zlib's crc32(): start from 0, and feed the data in pieces of any size.
//
// The art libraries and the model package are checked at every start, some
// 20 MB: where the processor multiplies without carries, the data are folded
// 64 bytes a step (several times zlib's table-driven speed); elsewhere, and
// for the last bytes, zlib's routine.
#include <cstddef>
#include <cstdint>

namespace rt {

uint32_t crc32Update(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace rt
