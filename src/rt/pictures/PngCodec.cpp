/*
 * Bridges the renderer's PixelsRef and ArgbImage types to the shared image codec: encodePng turns
 * a pixel view into PNG bytes, writePngFile hands them to replaceFileAtomically, and the decoders
 * build an ArgbImage from bytes or from a file. Each failure comes back as an empty vector, false
 * or nullopt, with the codec's exception text or a message of its own in *error, not as an
 * exception.
 */
#include "PngCodec.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "rt/files/AtomicFile.h"
#include "rt/pictures/ImageCodec.h"

namespace rt {

namespace {

// Only reached after encodePng has checked width and height positive, so the casts to unsigned
// keep their values.
image::PixelView viewOf(const PixelsRef& px) {
    return {px.data, static_cast<uint32_t>(px.width), static_cast<uint32_t>(px.height), static_cast<size_t>(px.strideBytes)};
}

}  // namespace

std::vector<uint8_t> encodePng(const PixelsRef& px) {
    if (px.width <= 0 || px.height <= 0 || !px.data) return {};
    try {
        return image::encodePng(viewOf(px));
    } catch (const std::exception&) {
        return {};
    }
}

bool writePngFile(const std::string& path, const PixelsRef& pixels, std::string* error) {
    std::vector<uint8_t> bytes = encodePng(pixels);
    // An empty vector is the encoder's only sign of failure, so the message can say no more than
    // the size.
    if (bytes.empty()) {
        if (error) *error = "cannot encode a PNG of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) + " pixels";
        return false;
    }
    // Replaced whole or not at all: a failed write leaves the previous picture.
    try {
        replaceFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

std::optional<ArgbImage> decodePicture(const std::vector<uint8_t>& bytes, std::string* error) {
    try {
        // Any format the codec reads is accepted here, with 16384 passed as the most pixels a
        // side.
        image::Pixels px = image::decode(bytes.data(), bytes.size(), 16384);
        ArgbImage out;
        out.width = static_cast<int>(px.width);
        out.height = static_cast<int>(px.height);
        out.pixels = std::move(px.argb);
        return out;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<ArgbImage> decodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Checked first so that a JPEG, which decodePicture would take, is refused as not a PNG.
    if (bytes.size() < 8 || !std::equal(sig, sig + 8, bytes.begin())) {
        if (error) *error = "not a readable PNG: no PNG signature";
        return std::nullopt;
    }
    return decodePicture(bytes, error);
}

std::optional<ArgbImage> readPngFile(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto img = decodePng(bytes, error);
    // Prefixed only on failure, so that the message names the file.
    if (!img && error) *error = path + ": " + *error;
    return img;
}

}  // namespace rt
