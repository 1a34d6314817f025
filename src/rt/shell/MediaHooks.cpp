/*
 * Installs the runtime's media hooks: text measuring through font layouts, BitmapData draw and
 * encode through the renderer and the image codecs, and the sound factory and check. A ResetStatic
 * runs the installer again on each reset, so the hooks are back in place before anything is drawn
 * or played.
 */
#include "MediaHooks.h"

#include <algorithm>
#include <cmath>

#include "rt/pictures/ImageCodec.h"
#include "rt/sound/Sound.h"
#include "rt/render/Renderer.h"
#include "rt/render/TextFieldText.h"
#include "rt/display/BitmapData.h"
#include "rt/display/EncoderOptions.h"
#include "rt/display/TextField.h"
#include "rt/library/SymbolLibrary.h"
#include "rt/sound/AudioProbe.h"
#include "rt/system/ResetStatic.h"

namespace rt {

namespace {

// One renderer, made on first use, serves every draw call.
Renderer& drawRenderer() {
    static Renderer renderer;
    return renderer;
}

void drawIntoBitmap(BitmapData& target, const ObjectPtr& source, const MatrixData* matrix,
                    const ColorTransformData* colorTransform, const std::string& blendMode, const RectData* clipRect,
                    bool smoothing) {
    if (!source) throw TypeError("Parameter source must be non-null.", 2007);
    SurfacePtr surface = wrapBitmapDataForWriting(target);
    // With no writable surface the draw does nothing.
    if (!surface) return;
    const MatrixData m = matrix ? *matrix : MatrixData{};
    // Display objects go through drawInto and BitmapData through drawBitmapInto; anything else
    // throws 2005.
    if (auto object = std::dynamic_pointer_cast<DisplayObject>(source)) {
        drawRenderer().drawInto(surface.get(), *object, m, colorTransform, blendMode, clipRect, smoothing);
    } else if (auto bitmap = std::dynamic_pointer_cast<BitmapData>(source)) {
        drawRenderer().drawBitmapInto(surface.get(), *bitmap, m, colorTransform, blendMode, clipRect, smoothing);
    } else {
        throw ArgumentError("BitmapData.draw: the source must be a display object or a BitmapData", 2005);
    }
    // The surface is released before the pixels are touched directly.
    surface.reset();
    if (!target.transparent()) {
        // An opaque bitmap stays opaque whatever was drawn into it.
        uint32_t* px = target.data();
        for (int i = 0, n = target.width() * target.height(); i < n; ++i) px[i] |= 0xff000000u;
    }
    target.markChanged();
}

std::vector<uint8_t> encodeBitmap(const BitmapData& source, const RectData& rect, const Value& options) {
    const int x0 = std::max(0, int(std::floor(rect.x))), y0 = std::max(0, int(std::floor(rect.y)));
    const int x1 = std::min(source.width(), int(std::ceil(rect.right())));
    const int y1 = std::min(source.height(), int(std::ceil(rect.bottom())));
    // The rectangle is widened to whole pixels and clipped to the bitmap: x -2.5 and width 10 on
    // an 8-wide bitmap give columns 0 to 8. An empty result throws.
    if (x1 <= x0 || y1 <= y0) throw ArgumentError("BitmapData.encode: the rectangle holds no pixels", 2015);
    // The view starts at the clipped corner and keeps the source stride to step between rows.
    PixelsRef view{source.data() + size_t(y0) * source.width() + x0, x1 - x0, y1 - y0, source.stride()};
    if (auto jpeg = options.as<JPEGEncoderOptions>()) return image::encodeJpeg(view, jpeg->quality);
    if (options.as<PNGEncoderOptions>()) return image::encodePng(view);
    throw ArgumentError("BitmapData.encode: the options must be JPEGEncoderOptions or PNGEncoderOptions", 2004);
}

// A fresh start installs the program's own hooks before anything is drawn or
// played: a reset puts them back over whatever stand-in a test installed.
const ResetStatic resetsHooks{&installMediaHooks};

}  // namespace

void installMediaHooks() {
    TextField::setMeasureHook(&measureTextField);
    BitmapData::drawHook = &drawIntoBitmap;
    BitmapData::encodeHook = &encodeBitmap;
    // A library's sound symbol becomes a playable Sound sharing the library's bytes.
    setSoundFactory([](const SoundAssetPtr& asset) -> Value {
        return Value(Sound::fromSharedBytes(asset->bytes(), asset->symbol()));
    });
    // Bytes pass the check when probeAudio finds a format; otherwise why holds the reason.
    setSoundCheck([](std::span<const uint8_t> bytes, std::string& why) { return probeAudio(bytes, &why).has_value(); });
}

}  // namespace rt
