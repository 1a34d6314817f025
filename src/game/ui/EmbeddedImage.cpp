/*
 * Loads pictures from the application's assets folder and keeps them in a process-wide cache keyed
 * by file name. Every EmbeddedImage of one name shares that name's BitmapData. A file that cannot
 * be read or decoded is logged once and cached as null, so later requests give null without
 * reading again.
 */
#include "game/ui/EmbeddedImage.h"

#include <cstring>
#include <exception>

#include "rt/core/Trace.h"
#include "rt/display/BitmapData.h"
#include "rt/io/ByteArray.h"
#include "rt/io/File.h"
#include "rt/io/FileStream.h"
#include "rt/io/ImageCodec.h"

namespace marbek {

std::map<std::string, rt::BitmapDataPtr>& EmbeddedImage::cache() {
    static std::map<std::string, rt::BitmapDataPtr> pictures;
    return pictures;
}

// After clearing, the next request for a name reads its file again.
void EmbeddedImage::clearCache() { cache().clear(); }

rt::BitmapDataPtr EmbeddedImage::pixelsOf(const std::string& fileName) {
    auto& pictures = cache();
    // A hit also returns a cached null from an earlier failure.
    if (auto it = pictures.find(fileName); it != pictures.end()) return it->second;
    rt::BitmapDataPtr data;
    auto file = rt::File::applicationDirectory()->resolvePath("assets/" + fileName);
    try {
        rt::FileStream stream;
        stream.open(*file, rt::FileMode::READ);
        rt::ByteArray bytes;
        stream.readBytes(bytes);
        stream.close();
        auto px = rt::image::decode(bytes.bytes().data(), bytes.bytes().size());
        data = rt::BitmapData::make(static_cast<int>(px.width), static_cast<int>(px.height), true, 0);
        // The decoded pixels are copied as 32-bit ARGB words into the fresh bitmap; markChanged
        // flags the new contents.
        std::memcpy(data->data(), px.argb.data(), px.argb.size() * sizeof(uint32_t));
        data->markChanged();
    } catch (const std::exception& e) {
        rt::logError("Could not read the picture " + file->nativePath() + ": " + e.what());
    }
    // Stored even when null, so a failing file is not retried.
    pictures[fileName] = data;
    return data;
}

EmbeddedImage::EmbeddedImage(const std::string& fileName) : rt::Bitmap(pixelsOf(fileName), "auto", false) {}

}  // namespace marbek
