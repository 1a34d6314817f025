/*
 * Encodes premultiplied pixels as RGB JPEG in memory and decodes JPEG bytes into opaque ARGB
 * pixels, both through libjpeg. Each function installs an ErrorManager whose error_exit formats
 * the message and longjmps back to the setjmp in that same function. That setjmp branch destroys
 * the codec state and returns an empty result; warnings are dropped.
 */
#include "JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace rt {

namespace {

// libjpeg reports fatal errors through error_exit; we jump back out of the
// library instead of letting it end the process.
struct ErrorManager {
    // Must stay the first member: onError casts the library's jpeg_error_mgr pointer back to the
    // whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

// Replaces libjpeg's error_exit; the formatted text is kept for decodeJpeg's message before
// control returns to setjmp.
void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings are not worth a line on standard error

}  // namespace

std::vector<uint8_t> encodeJpeg(const PixelsRef& px, int quality) {
    if (px.width <= 0 || px.height <= 0 || !px.data) return {};
    // Out-of-range qualities are clamped rather than refused: 0 becomes 1, 150 becomes 100.
    quality = std::clamp(quality, 1, 100);

    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // One reused row of packed R, G, B bytes, three per pixel.
    std::vector<uint8_t> row(static_cast<size_t>(px.width) * 3);

    // Reached a second time only through onError: it frees the compressor and any output libjpeg
    // had allocated, and answers no bytes.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        return {};
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates and grows mem itself; it is released with free once copied into the
    // vector.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(px.width);
    cinfo.image_height = static_cast<JDIMENSION>(px.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = px.row(static_cast<int>(cinfo.next_scanline));
        uint8_t* out = row.data();
        for (int x = 0; x < px.width; ++x) {
            uint8_t a;
            // JPEG carries no alpha: colour is turned back to straight values and the alpha read
            // out is discarded, so a half-transparent pixel is written with its full colour.
            unpremultiply(src[x], a, out[0], out[1], out[2]);
            out += 3;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(mem, mem + memSize);
    std::free(mem);
    return bytes;
}

std::optional<ArgbImage> decodeJpeg(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < 4) {
        if (error) *error = "not a readable JPEG: too few bytes";
        return std::nullopt;
    }
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    ArgbImage out;
    std::vector<uint8_t> row;

    // A fatal libjpeg error, such as a damaged header or stream, lands here with its formatted
    // message.
    if (setjmp(err.jump)) {
        if (error) *error = std::string("not a readable JPEG: ") + err.message;
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Checked from the header alone, before any pixel memory is allocated; 16384 by 16384 is the
    // largest size accepted.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > 16384 || cinfo.image_height > 16384) {
        if (error) *error = "JPEG size out of range";
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    // Grey and other colour spaces are converted by libjpeg, so every row arrives as three bytes a
    // pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    row.resize(static_cast<size_t>(out.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* dst = out.pixels.data() + static_cast<size_t>(cinfo.output_scanline) * out.width;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        const uint8_t* in = row.data();
        // Every pixel is made fully opaque, so its premultiplied and straight values coincide;
        // bytes 10, 20, 30 give 0xFF0A141E.
        for (int x = 0; x < out.width; ++x, in += 3)
            dst[x] = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

}  // namespace rt
