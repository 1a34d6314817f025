/*
 * Encodes premultiplied ARGB pixels as PNG and decodes PNG bytes back into premultiplied ARGB
 * through libpng's simplified png_image interface, with helpers that write and read whole files.
 * Both directions pass through straight RGBA bytes, the layout PNG_FORMAT_RGBA gives. Failures
 * answer an empty vector, false or nullopt, with a message when the caller passed an error string.
 */
#include "PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {

namespace {

// Packs rows tightly, four bytes a pixel in R, G, B, A order, reading each source row through
// px.row.
std::vector<uint8_t> toStraightRgba(const PixelsRef& px) {
    std::vector<uint8_t> rgba(static_cast<size_t>(px.width) * px.height * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < px.height; ++y) {
        const uint32_t* row = px.row(y);
        for (int x = 0; x < px.width; ++x) {
            unpremultiply(row[x], out[3], out[0], out[1], out[2]);
            out += 4;
        }
    }
    return rgba;
}

}  // namespace

std::vector<uint8_t> encodePng(const PixelsRef& px) {
    if (px.width <= 0 || px.height <= 0 || !px.data) return {};
    std::vector<uint8_t> rgba = toStraightRgba(px);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(px.width);
    image.height = static_cast<png_uint_32>(px.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only measures the encoded size into size; the second writes
    // into a buffer of that size and sets size to the bytes written, hence the resize. A row
    // stride of 0 means packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool writePngFile(const std::string& path, const PixelsRef& pixels, std::string* error) {
    std::vector<uint8_t> bytes = encodePng(pixels);
    if (bytes.empty()) {
        if (error) *error = "cannot encode a PNG of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) + " pixels";
        return false;
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string tmp = path + ".part";
    {
        // After a failed open nothing is removed; a failed write shows up at flush, which then
        // removes the partial file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            if (error) *error = "cannot write " + path;
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f.flush()) {
            if (error) *error = "cannot write " + path;
            std::remove(tmp.c_str());
            return false;
        }
    }
    // On POSIX systems rename replaces any file already at path; on failure the temporary file is
    // removed so no .part file stays behind.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<ArgbImage> decodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Empty input never reaches libpng, so its message is not read.
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("not a readable PNG: ") + (bytes.empty() ? "no bytes" : image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Image sizes beyond this are damage, not art.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        if (error) *error = "PNG size out of range: " + std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE sizes the buffer for the RGBA format: 1024 by 768 pixels take 3,145,728
    // bytes.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        if (error) *error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    ArgbImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    const uint8_t* in = rgba.data();
    // libpng hands back straight colour; premultiply turns each pixel into the runtime's
    // premultiplied ARGB.
    for (uint32_t& p : out.pixels) {
        p = premultiply(in[3], in[0], in[1], in[2]);
        in += 4;
    }
    return out;
}

std::optional<ArgbImage> readPngFile(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto img = decodePng(bytes, error);
    // The path is put in front of decodePng's message, as in a.png: damaged PNG; an open failure
    // already names the path.
    if (!img && error) *error = path + ": " + *error;
    return img;
}

}  // namespace rt
