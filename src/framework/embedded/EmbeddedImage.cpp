#include "framework/embedded/EmbeddedImage.h"

#include <cstring>
#include <exception>

#include "rt/core/Trace.h"
#include "rt/display/BitmapData.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/File.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

namespace {
// A fresh start has decoded none of its pictures (and may read them from another folder).
const rt::ResetStatic resetsCache{&EmbeddedImage::clearCache};
}  // namespace

std::map<std::string, rt::BitmapDataPtr>& EmbeddedImage::cache() {
    static std::map<std::string, rt::BitmapDataPtr> pictures;
    return pictures;
}

void EmbeddedImage::clearCache() { cache().clear(); }

rt::BitmapDataPtr EmbeddedImage::pixelsOf(const std::string& fileName) {
    // Keyed by the file's full path: a test that moves the application
    // folder reads that folder's file, not the last one decoded.
    auto file = rt::File::applicationDirectory()->resolvePath("assets/" + fileName);
    const std::string path = file->nativePath();
    auto& pictures = cache();
    if (auto it = pictures.find(path); it != pictures.end()) return it->second;
    rt::BitmapDataPtr data;
    try {
        const rt::ByteBuffer bytes = rt::readWholeFile(path);
        auto px = rt::image::decode(bytes.data(), bytes.size());
        // A damaged picture still shows what could be read; say which one it is.
        if (!px.damage.empty()) rt::logError("The picture " + path + " is damaged: " + px.damage);
        // The bitmap takes the decoded pixels over: no blank bitmap filled first and then copied into.
        data = rt::BitmapData::sharing(px.width, px.height, true,
                                       std::make_shared<rt::BitmapData::PixelBuffer>(std::move(px.pixels)));
    } catch (const std::exception& e) {
        rt::logError("Could not read the picture " + path + ": " + e.what());
    }
    pictures[path] = data;
    return data;
}

EmbeddedImage::EmbeddedImage(const std::string& fileName) : rt::Bitmap(pixelsOf(fileName), "auto", false) {}

}  // namespace marbek
