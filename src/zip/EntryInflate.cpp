/*
 * Inflates a raw deflate entry into a buffer that grows in steps up to one byte past the declared
 * size. It throws unless the stream ends at exactly that size.
 */
#include "zip/EntryInflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace zip {

namespace {
// Negative window bits make zlib read raw deflate with no zlib header or trailer.
constexpr int kRawWindowBits = -15;
constexpr size_t kMaxDeflateRatio = 1032;
constexpr size_t kMaxZipSize = std::numeric_limits<uint32_t>::max();
}  // namespace

rt::ByteBuffer inflateEntry(std::span<const uint8_t> data, size_t declaredSize, size_t limit) {
    if (declaredSize > limit)
        throw std::runtime_error("the entry declares " + std::to_string(declaredSize) +
                                 " inflated bytes, more than the limit of " + std::to_string(limit));
    // zlib counts input and output in 32-bit uInt, so larger sizes are refused before the casts
    // below.
    if (data.size() > kMaxZipSize || declaredSize > kMaxZipSize)
        throw std::runtime_error("sizes beyond 4 GB are not zip entry sizes");
    z_stream zs{};
    if (inflateInit2(&zs, kRawWindowBits) != Z_OK) throw std::runtime_error("zlib cannot start inflating");
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());

    // One spare byte beyond the declared size lets us notice data that go on.
    const size_t producible = data.size() * kMaxDeflateRatio + 64;
    rt::ByteBuffer out;
    // Example: a declared size of 100000 from 10 input bytes starts at 10385 bytes (10 × 1032 + 64
    // + 1). The buffer then doubles as output fills it, capped at 100001.
    rt::resizeExactly(out, std::min(declaredSize, producible) + 1);
    size_t produced = 0;
    while (true) {
        if (produced == out.size()) {
            // produced is then declaredSize + 1, which the check after the loop rejects.
            if (out.size() > declaredSize) break;  // the spare byte was filled too
            rt::resizeExactly(out, std::min(declaredSize + 1, out.size() * 2));
        }
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        // avail_out is never zero here, since a full buffer is either grown or the loop has been
        // left above.
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced = zs.total_out;
        if (rc == Z_STREAM_END || produced > declaredSize) break;
        if (rc == Z_OK) continue;
        // With output space available, Z_BUF_ERROR means the input ran out before the stream's
        // end.
        const std::string why = rc == Z_BUF_ERROR ? std::string("the deflate data end too early")
                                : zs.msg          ? std::string("damaged deflate data (") + zs.msg + ")"
                                                  : std::string("damaged deflate data");
        // The zlib state is freed before each throw as well as after the loop.
        inflateEnd(&zs);
        throw std::runtime_error(why);
    }
    inflateEnd(&zs);
    if (produced > declaredSize)
        throw std::runtime_error("the data inflate to more than the declared " + std::to_string(declaredSize) +
                                 " bytes");
    if (produced < declaredSize)
        throw std::runtime_error("the data inflate to " + std::to_string(produced) + " bytes, not the declared " +
                                 std::to_string(declaredSize));
    out.resize(produced);
    return out;
}

}  // namespace zip
