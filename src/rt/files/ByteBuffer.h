#pragma once
// Bytes that something is about to write whole (a file read, an inflated
// stream): new bytes are left unset, see FillLaterVector.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "rt/core/FillLaterVector.h"

namespace rt {

using ByteBuffer = FillLaterVector<uint8_t>;

// The same bytes, whichever of the two vectors holds them.
inline bool operator==(const ByteBuffer& a, const std::vector<uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace rt
