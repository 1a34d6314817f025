/*
 * Turns PNG and JPEG bytes into premultiplied ARGB pixels and back, through libpng and libjpeg.
 * decode picks the decoder from the file's first bytes. Each decoder and encoder installs error
 * callbacks that record a message and longjmp back to a setjmp in the same function, which
 * destroys the library's state and throws an IOError. Decoders convert rows to premultiplied words
 * in the pixel buffer, while encoders first turn premultiplied words into straight bytes. readFile
 * and writePngFile wrap these with whole-file reads and atomic replacement.
 */
#include "rt/pictures/ImageCodec.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"

namespace rt::image {

namespace {

// Every decode failure passes through here, so callers see the one error number 2124 whatever the
// format or fault, with the text after the colon naming the fault.
[[noreturn]] void fail(const std::string& why) { throw IOError("Error #2124: Loaded file is an unknown type or damaged: " + why, 2124); }

// ---------------------------------------------------------------- PNG

struct PngReadState {
    const uint8_t* data;
    size_t size;
    // Bytes already handed to libpng; pngRead keeps it at or below size.
    size_t pos;
    // Filled by pngError before it jumps back, so decodePng can put libpng's message into the
    // exception; snprintf cuts a longer message at 199 characters.
    char error[200];
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
    // Compares what is left rather than pos + n against size, so a huge n cannot wrap the sum; a
    // short file ends the decode through pngError with this text.
    if (st->size - st->pos < n) png_error(png, "file cut short");
    std::memcpy(out, st->data + st->pos, n);
    st->pos += n;
}

// libpng's error callback must not return: it records the message and jumps back to the setjmp in
// decodePng.
void pngError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<PngReadState*>(png_get_error_ptr(png));
    std::snprintf(st->error, sizeof st->error, "%s", msg);
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop a PNG decode.
void pngWarning(png_structp, png_const_charp) {}

ArgbImage decodePng(const uint8_t* data, size_t size, uint32_t maxSide) {
    PngReadState st{data, size, 0, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, pngError, pngWarning);
    if (!png) fail("PNG reader unavailable");
    png_infop info = png_create_info_struct(png);
    ArgbImage px;
    std::vector<png_bytep> rows;
    // Reached a second time, with a nonzero result, only through pngError's longjmp: the reader is
    // torn down and the recorded message becomes the exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fail(std::string("PNG: ") + st.error);
    }
    png_set_read_fn(png, &st, pngRead);
    // A width or height above maxSide makes png_read_info fail through pngError, before any pixel
    // buffer is allocated.
    png_set_user_limits(png, maxSide, maxSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // These transforms bring every colour type to 8-bit bytes in R, G, B, A order. 16-bit channels
    // are cut to 8, and palette and low-depth grey are expanded. A tRNS chunk becomes an alpha
    // channel, grey is copied into all three colours, and a picture with no alpha at all gets an
    // opaque 0xFF fourth byte.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Checks that the transforms really gave four bytes a pixel, which the in-place conversion
    // below relies on.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        fail("PNG: unexpected pixel layout");
    }
    // The rows are read straight into the pixels' own buffer and turned into
    // premultiplied ARGB in place, each pixel where it lies: a large picture
    // never needs a second buffer of its size. The reader writes every byte
    // (an interlaced picture's passes cover every pixel), so the buffer is not
    // cleared first.
    px.pixels.resize(size_t(w) * h);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(px.pixels.data());
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = bytes + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    px.width = static_cast<int>(w);
    px.height = static_cast<int>(h);
    // Each pixel's four bytes are read before its word is written over them, so the conversion can
    // share the buffer. Example: bytes R=200, G=0, B=0, A=128 become word 0x80640000, with red
    // scaled to (200*128+127)/255 = 100.
    for (size_t i = 0; i < px.pixels.size(); ++i) {
        const uint8_t* p = bytes + i * 4;
        px.pixels[i] = premultiply(p[3], p[0], p[1], p[2]);
    }
    return px;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
    // Must stay the first member: cinfo->err points at it, and the callbacks cast that pointer
    // back to the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Empty until the first warning of a decode; its first byte tells whether one came.
    char warning[JMSG_LENGTH_MAX] = {};
};

// libjpeg's fatal-error callback must not return: it formats the message and jumps back to the
// setjmp of the decoder or encoder that installed it.
void jpegExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// Keeps the first warning of a decode: libjpeg reports damaged or missing
// data as warnings and goes on.
void jpegFirstWarning(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // libjpeg passes -1 for warnings and higher levels for trace messages, which are dropped;
    // later warnings are ignored once one is kept.
    if (level < 0 && !err->warning[0]) (*cinfo->err->format_message)(cinfo, err->warning);
}

ArgbImage decodeJpeg(const uint8_t* data, size_t size, uint32_t maxSide) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegExit;
    err.mgr.emit_message = jpegFirstWarning;
    err.message[0] = 0;
    ArgbImage px;
    std::vector<uint8_t> row;
    // Taken again only through jpegExit's longjmp, so every libjpeg fault after this point ends
    // here as an IOError.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        fail(std::string("JPEG: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Checked from the header alone, before jpeg_start_decompress allocates anything for the
    // picture.
    if (cinfo.image_width > maxSide || cinfo.image_height > maxSide) {
        jpeg_destroy_decompress(&cinfo);
        fail("JPEG larger than " + std::to_string(maxSide) + " pixels a side");
    }
    // Asking for RGB makes libjpeg convert grey and YCbCr files to three components, so each row
    // below is read as R, G, B triples.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width;
    px.width = static_cast<int>(cinfo.output_width);
    px.height = static_cast<int>(cinfo.output_height);
    // Every row is written below (libjpeg gives grey rows for data it lost),
    // so the buffer is not cleared first.
    px.pixels.resize(w * cinfo.output_height);
    // One row of output_components bytes is reused for every scanline.
    row.resize(w * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        JSAMPROW r = row.data();
        if (jpeg_read_scanlines(&cinfo, &r, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            fail("JPEG: a row could not be read");
        }
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = &row[x * 3];
            px.pixels[y * w + x] = premultiply(255, p[0], p[1], p[2]);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // A decode that warned still returns its whole picture, and the first warning is kept as
    // damage rather than thrown.
    if (err.warning[0]) px.damage = std::string("JPEG: ") + err.warning;
    return px;
}

// libpng's write callback appends each chunk of output to the vector that writePngRows passed as
// its io pointer.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Output goes only to memory, so there is nothing to flush.
void pngFlush(png_structp) {}

}  // namespace

ArgbImage decode(const uint8_t* data, size_t size, uint32_t maxSide) {
    // The eight-byte PNG signature is checked first, then the three bytes every JPEG starts with;
    // input shorter than either falls through to the failure below.
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(data, pngSig, 8) == 0) return decodePng(data, size, maxSide);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJpeg(data, size, maxSide);
    fail("neither a PNG nor a JPEG picture");
}

ArgbImage readFile(const std::string& path, uint32_t maxSide) {
    const auto bytes = readWholeFile(path);
    try {
        return decode(bytes.data(), bytes.size(), maxSide);
    } catch (const IOError& e) {
        // Rethrows with the path in front but keeps the error number, so a 2124 from decode stays
        // a 2124.
        throw IOError(path + ": " + e.what(), e.errorID());
    }
}

namespace {

// Straight (not premultiplied) red, green, blue and alpha of a premultiplied pixel.
void straight(uint32_t c, uint8_t* rgba) {
    // Turns a premultiplied word into bytes in R, G, B, A order, the layout that PNG rows and the
    // JPEG row copy expect.
    unpremultiply(c, rgba[3], rgba[0], rgba[1], rgba[2]);
}

}  // namespace

namespace {

// libpng's part of encodePng, apart from the buffers it fills: locals a
// longjmp crosses stay few and unchanged after the setjmp.
std::vector<uint8_t> writePngRows(png_bytep* rows, int width, int height, int compressionLevel) {
    std::vector<uint8_t> out;
    // No error callbacks are given, so libpng's default handler reports a fault and longjmps to
    // png_jmpbuf below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw IOError("PNG encoding failed");
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    // A negative level leaves zlib's default, and levels above 9 are capped at 9.
    if (compressionLevel >= 0) png_set_compression_level(png, std::min(compressionLevel, 9));
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const PixelsRef& px, int compressionLevel) {
    if (!px.data || px.width <= 0 || px.height <= 0) throw IOError("PNG encoding failed: no pixels");
    const size_t w = static_cast<size_t>(px.width);
    // Straight RGBA bytes, four to a pixel word; every byte is written before libpng reads the rows.
    PixelBuffer words(w * static_cast<size_t>(px.height));
    uint8_t* const rgba = reinterpret_cast<uint8_t*>(words.data());
    std::vector<png_bytep> rows(static_cast<size_t>(px.height));
    for (int y = 0; y < px.height; ++y) {
        // Source rows are found through strideBytes, so padded rows are read correctly while only
        // width pixels of each are converted.
        const uint32_t* src = px.row(y);
        uint8_t* dst = rgba + static_cast<size_t>(y) * w * 4;
        for (size_t x = 0; x < w; ++x) straight(src[x], dst + x * 4);
        rows[size_t(y)] = dst;
    }
    return writePngRows(rows.data(), px.width, px.height, compressionLevel);
}

void writePngFile(const std::string& path, const PixelsRef& pixels) {
    // The whole file is encoded in memory first, so an encoding failure throws before the file is
    // touched.
    replaceFileAtomically(path, encodePng(pixels));
}

std::vector<uint8_t> encodeJpeg(const PixelsRef& px, int quality) {
    if (!px.data || px.width <= 0 || px.height <= 0) throw IOError("JPEG encoding failed: no pixels");
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegExit;
    err.mgr.emit_message = jpegSilence;
    // jpeg_mem_dest allocates and grows this buffer itself; it is freed with free both on success
    // and on the error path.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    std::vector<uint8_t> row(size_t(px.width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        throw IOError(std::string("JPEG encoding failed: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(px.width);
    cinfo.image_height = static_cast<JDIMENSION>(px.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Quality is clamped to 1..100 before libjpeg sees it, and TRUE keeps the quantisation tables
    // within baseline limits.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = px.row(static_cast<int>(cinfo.next_scanline));
        // straight writes four bytes, but only the first three, R, G and B, are copied into the
        // row, so alpha is dropped.
        uint8_t rgba[4];
        for (size_t x = 0; x < size_t(px.width); ++x) {
            straight(src[x], rgba);
            std::memcpy(&row[x * 3], rgba, 3);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied out before the compressor is destroyed; memSize holds the final length once
    // jpeg_finish_compress returns.
    std::vector<uint8_t> out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

ArgbImage solid(int width, int height, uint32_t argb) {
    ArgbImage px;
    px.width = width;
    px.height = height;
    // The straight colour is premultiplied once and every pixel takes the same word; for example,
    // 0x80FF0000 becomes 0x80800000.
    px.pixels.assign(size_t(width) * size_t(height),
                     premultiply(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)));
    return px;
}

}  // namespace rt::image
