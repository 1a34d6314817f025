#pragma once
// Bytes that something is about to write whole (a file read, an inflated
// stream): new bytes are left unset, see FillLaterVector.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rt/core/FillLaterVector.h"

namespace rt {

using ByteBuffer = FillLaterVector<uint8_t>;

// Sets the size with no room beyond it: a large buffer's pages are all made
// when it is mapped, so the spare room a vector's growth leaves would cost.
inline void resizeExactly(ByteBuffer& bytes, size_t size) {
    bytes.reserve(size);
    bytes.resize(size);
}

// The same bytes, whichever of the two vectors holds them.
inline bool operator==(const ByteBuffer& a, const std::vector<uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace rt
