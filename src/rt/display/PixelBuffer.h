#pragma once
// The storage of a picture's pixels (premultiplied ARGB32, row after row).
// A decoder or a copy writes every pixel of a new buffer, so new pixels are
// left unset rather than zeroed first (see FillLaterVector). Who wants a
// colour in every pixel says so: PixelBuffer(n, colour), assign(n, colour).
// PixelBuffer(n) and resize(n) leave the new pixels undefined until written.
#include <cstdint>

#include "rt/core/FillLaterVector.h"

namespace rt {

using PixelBuffer = FillLaterVector<uint32_t>;

}  // namespace rt
