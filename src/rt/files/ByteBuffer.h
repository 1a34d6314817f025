#pragma once
// Bytes that something is about to write whole (a file read, an inflated
// stream): new bytes are left unset, see FillLaterVector.
#include <cstdint>

#include "rt/core/FillLaterVector.h"

namespace rt {

using ByteBuffer = FillLaterVector<uint8_t>;

}  // namespace rt
