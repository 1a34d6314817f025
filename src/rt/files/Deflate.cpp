/*
 * Compresses a whole buffer with one deflate call into output sized by deflateBound. Inflates into
 * a buffer that starts at four times the input (at least 256 bytes, at most maxSize) and doubles
 * until the stream ends or the bound is reached. Every zlib failure ends the stream and becomes
 * IOError 2058.
 */
#include "rt/files/Deflate.h"

#include <zlib.h>

#include <string>

#include "rt/core/Errors.h"

namespace rt::deflate {

namespace {
// Negative window bits select raw deflate, with no zlib header or checksum; 15 is the largest
// window, in the zlib format.
int windowBits(Format f) { return f == Format::Raw ? -15 : 15; }
}  // namespace

std::vector<uint8_t> compress(const uint8_t* data, size_t size, Format format, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw IOError("Error #2058: There was an error compressing the data.", 2058);
    // deflateBound gives the most the whole input can compress to, so a single Z_FINISH call into
    // this buffer is expected to end the stream.
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(size)));
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = ::deflate(&zs, Z_FINISH);
    // The count of bytes produced is kept so the vector can be trimmed to it after the stream is
    // freed.
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw IOError("Error #2058: There was an error compressing the data.", 2058);
    out.resize(produced);
    return out;
}

ByteBuffer inflate(const uint8_t* data, size_t size, Format format, size_t maxSize) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits(format)) != Z_OK)
        throw IOError("Error #2058: There was an error decompressing the data.", 2058);
    ByteBuffer out;
    // First guess for the output size: for example, 1000 input bytes with a 1 MB bound start at
    // 4000 bytes, and 10 input bytes start at 256.
    resizeExactly(out, std::min<size_t>(maxSize, std::max<size_t>(256, size * 4)));
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (true) {
        // The buffer is full. Below the bound it grows; at the bound, the stream must show that it
        // ends without writing anything more.
        if (zs.total_out == out.size()) {
            if (out.size() >= maxSize) {
                // Full up to the bound: the stream must end without one more byte.
                uint8_t probe;
                // A one-byte probe: inflation runs until the stream ends with the probe unused,
                // meaning the output fit exactly, or until it writes into the probe.
                zs.next_out = &probe;
                zs.avail_out = 1;
                do rc = ::inflate(&zs, Z_NO_FLUSH);
                while (rc == Z_OK && zs.avail_out == 1);
                if (rc == Z_STREAM_END && zs.avail_out == 1) break;
                inflateEnd(&zs);
                // avail_out 0 means a byte would have gone past maxSize. Any other ending means a
                // damaged or truncated stream.
                if (zs.avail_out == 0)
                    throw IOError("Error #2058: There was an error decompressing the data: it inflates to more than " +
                                      std::to_string(maxSize) + " bytes.",
                                  2058);
                throw IOError("Error #2058: There was an error decompressing the data: damaged or cut short.", 2058);
            }
            // Doubling capped at the bound: 4000 becomes 8000, then 16000, until maxSize stops it.
            resizeExactly(out, std::min(maxSize, out.size() * 2));
        }
        // Output pointers are set again on every pass because resizing may move the buffer.
        // Writing resumes at total_out.
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        // Z_BUF_ERROR with the output full only means there was no room to progress. With room
        // left, it means the input ran out before the stream ended.
        if (rc == Z_BUF_ERROR && zs.avail_out == 0) continue;  // output full; grow and go on
        inflateEnd(&zs);
        const std::string why = rc == Z_BUF_ERROR ? "the data end too early" : (zs.msg ? zs.msg : "damaged data");
        throw IOError("Error #2058: There was an error decompressing the data: " + why + ".", 2058);
    }
    // Trims the grown buffer to the bytes the stream actually wrote.
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return out;
}

}  // namespace rt::deflate
