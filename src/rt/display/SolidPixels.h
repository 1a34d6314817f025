#pragma once
// Pixels of one colour, made when first read: the source of a bitmap that is
// a plain sheet (the stage's white frame, say, which masks the layers and is
// itself never drawn). Until something reads its pixels the sheet holds no
// memory of its size; once read they are the colour in every pixel, exactly
// what a bitmap filled with it holds, and are kept.
#include <cstdint>
#include <memory>
#include <mutex>

#include "rt/display/BitmapData.h"

namespace rt {

class SolidPixels : public BitmapData::PixelSource {
public:
    // `argb` unpremultiplied, as BitmapData takes a fill colour; opaque
    // sheets pass an alpha of 0xFF.
    SolidPixels(int width, int height, uint32_t argb);

    BitmapData::SharedPixels pixels() override;
    // Whether the pixels were made (read at least once).
    bool made() const;

    // A bitmap of `width` x `height` showing the colour: what
    // BitmapData::make(width, height, transparent, argb) draws and reads,
    // without its pixels until they are read.
    static std::shared_ptr<BitmapData> sheet(int width, int height, bool transparent, uint32_t argb);

private:
    const size_t count_;
    const uint32_t stored_;  // premultiplied
    mutable std::mutex mutex_;
    BitmapData::SharedPixels pixels_;
};

}  // namespace rt
