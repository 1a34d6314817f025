#pragma once
// Inflating one zip entry's raw deflate data (RFC 1951) to the size its
// header declares.
#include <cstddef>
#include <cstdint>
#include <span>

#include "rt/files/ByteBuffer.h"

namespace zip {

// Inflates into exactly `declaredSize` bytes. Throws std::runtime_error with a
// message naming the fault when the data are damaged, end early, inflate to
// another size than declared, or declare more than `limit`: a size is never
// taken on trust, so a small entry cannot blow up into gigabytes. The output
// buffer is sized by what the input can really produce (deflate cannot expand
// more than about 1032 to 1), so a header that lies about a huge size does not
// reserve that memory either. The buffer is not zeroed before the inflate
// writes it.
rt::ByteBuffer inflateEntry(std::span<const uint8_t> data, size_t declaredSize, size_t limit);

}  // namespace zip
