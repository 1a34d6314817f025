/*
 * Loads the landscape default picture from the application's assets folder into a bitmap, decoding
 * each file path only once. pixels reads the whole file, decodes it to ARGB pixels, copies them
 * into a new transparent BitmapData and caches the result by native path. The constructor hands
 * that bitmap to rt::Bitmap.
 */
#include "framework/Default-Landscape_png.h"

#include <cstring>
#include <exception>
#include <map>

#include "art/Catalogue.h"
#include "rt/core/Trace.h"
#include "rt/display/BitmapData.h"
#include "rt/io/ByteArray.h"
#include "rt/io/File.h"
#include "rt/io/FileStream.h"
#include "rt/io/ImageCodec.h"

namespace marbek {

rt::BitmapDataPtr Default_Landscape_png::pixels() {
    // One decoded picture per file: a test that moves the application folder
    // reads that folder's file, not the last one decoded.
    static std::map<std::string, rt::BitmapDataPtr> decoded;
    auto file = rt::File::applicationDirectory()->resolvePath("assets/" + std::string(art::kImageDefaultLandscape));
    const std::string path = file->nativePath();
    // A cached null also returns here, so a failed read is not retried for the same path.
    if (auto it = decoded.find(path); it != decoded.end()) return it->second;
    rt::BitmapDataPtr data;
    try {
        rt::FileStream stream;
        stream.open(*file, rt::FileMode::READ);
        rt::ByteArray bytes;
        stream.readBytes(bytes);
        stream.close();
        auto px = rt::image::decode(bytes.bytes().data(), bytes.bytes().size());
        data = rt::BitmapData::make(static_cast<int>(px.width), static_cast<int>(px.height), true, 0);
        // Copies argb.size() pixels of 4 bytes each; a 4 × 2 picture gives 8 entries, or 32 bytes.
        std::memcpy(data->data(), px.argb.data(), px.argb.size() * sizeof(uint32_t));
        data->markChanged();
    } catch (const std::exception& e) {
        // Any std::exception from opening, reading or decoding is logged, and data stays null.
        rt::logError("Could not read the picture " + path + ": " + e.what());
    }
    // The result is stored even when it is null, and the constructor then passes it on as it is.
    decoded[path] = data;
    return data;
}

Default_Landscape_png::Default_Landscape_png() : rt::Bitmap(pixels(), "auto", false) {}

}  // namespace marbek
