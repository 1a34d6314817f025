#pragma once
// A rectangle of pixels. Pixels are stored premultiplied ARGB32 in native
// byte order, stride width * 4, row after row: exactly cairo's ARGB32 image
// layout, so the renderer can wrap them without copying. Colours passed in
// and out (getPixel32, setPixel32, fillRect...) are unpremultiplied 0xAARRGGBB,
// so a colour of low alpha may come back slightly changed, as on any
// premultiplied surface. An opaque bitmap keeps every alpha at 0xFF.
//
// draw() and encode() need the renderer and the image codecs, which live
// with the media layer: it installs them in drawHook and encodeHook. Until
// then both raise an IllegalOperationError saying so.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeomData.h"
#include "PixelBuffer.h"
#include "Point.h"
#include "Rectangle.h"
#include "rt/core/Value.h"

namespace rt {

class BitmapData : public ScriptObject {
public:
    // What draw() hands to the renderer: the source is a DisplayObject or a BitmapData.
    using DrawHook = std::function<void(BitmapData& target, const ObjectPtr& source, const MatrixData* matrix,
                                        const ColorTransformData* colorTransform, const std::string& blendMode,
                                        const RectData* clipRect, bool smoothing)>;
    // What encode() hands to the codecs: the options are a JPEGEncoderOptions or PNGEncoderOptions.
    using EncodeHook = std::function<std::vector<uint8_t>(const BitmapData& source, const RectData& rect,
                                                          const Value& options)>;
    static inline DrawHook drawHook;
    static inline EncodeHook encodeHook;

    // ArgumentError for a size outside 1..8191 per side or above 16,777,215 pixels.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    static std::shared_ptr<BitmapData> make(int width, int height, bool transparent = true,
                                            uint32_t fillColor = 0xFFFFFFFF) {
        return std::make_shared<BitmapData>(width, height, transparent, fillColor);
    }

    using PixelBuffer = rt::PixelBuffer;
    using SharedPixels = std::shared_ptr<PixelBuffer>;
    // A bitmap over pixels someone else holds as well (premultiplied, exactly
    // width * height of them): nothing is copied until a write.
    // ArgumentError for a bad size or a buffer of another size.
    BitmapData(int width, int height, bool transparent, SharedPixels pixels);
    static std::shared_ptr<BitmapData> sharing(int width, int height, bool transparent, SharedPixels pixels) {
        return std::make_shared<BitmapData>(width, height, transparent, std::move(pixels));
    }

    // Pixels made when first read and perhaps let go of again between frames
    // (a library picture, decoded on demand under a memory budget). A bitmap
    // over a source never holds the pixels itself: it asks the source on
    // every read, and on its first write takes a copy of its own and leaves
    // the source for good, so pixels the game has written are never let go.
    class PixelSource {
    public:
        virtual ~PixelSource() = default;
        // Exactly width * height pixels, made now if need be (waiting for a
        // decode under way). They stay valid at least until the frame ends.
        virtual SharedPixels pixels() = 0;
    };
    using PixelSourcePtr = std::shared_ptr<PixelSource>;
    // ArgumentError for a bad size or no source.
    BitmapData(int width, int height, bool transparent, PixelSourcePtr source);
    static std::shared_ptr<BitmapData> showing(int width, int height, bool transparent, PixelSourcePtr source) {
        return std::make_shared<BitmapData>(width, height, transparent, std::move(source));
    }
    // The source this bitmap still reads from; null once it holds pixels of its own.
    const PixelSourcePtr& source() const { return source_; }

    std::string className() const override { return "BitmapData"; }
    bool isDynamic() const override { return false; }

    int width() const;
    int height() const;
    bool transparent() const { return transparent_; }
    std::shared_ptr<Rectangle> rect() const { return Rectangle::make(0, 0, width(), height()); }

    // 0xRRGGBB; 0 outside the bitmap.
    uint32_t getPixel(int x, int y) const;
    // 0xAARRGGBB, unpremultiplied; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // Sets the colour and keeps the pixel's alpha; outside the bitmap nothing happens.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const RectData& r, uint32_t argb);
    // Copies a rectangle of `source` to `dest` (clipped on both sides). With
    // mergeAlpha the source is laid over what is there; without, it replaces it.
    void copyPixels(const BitmapData& source, const RectData& sourceRect, const PointData& dest,
                    bool mergeAlpha = false);
    // Moves the picture by (dx, dy); the uncovered strip keeps its old pixels.
    void scroll(int dx, int dy);
    void colorTransform(const RectData& r, const ColorTransformData& ct);
    std::shared_ptr<BitmapData> clone() const;
    // Frees the pixels; any later use raises an ArgumentError.
    void dispose();
    bool disposed() const { return disposed_; }
    void lock() {}
    void unlock() {}

    void draw(const ObjectPtr& source, const MatrixData* matrix = nullptr,
              const ColorTransformData* colorTransform = nullptr, const std::string& blendMode = "",
              const RectData* clipRect = nullptr, bool smoothing = false);
    std::vector<uint8_t> encode(const RectData& rect, const Value& options) const;

    // ---- raw access for the renderer and codecs (premultiplied ARGB32)
    // For writing: the pixels become this bitmap's own first.
    uint32_t* data() { return writable().data(); }
    const uint32_t* data() const { return readable().data(); }
    // Whether another bitmap or a library shares these pixels now.
    bool sharesPixels() const { return source_ || pixels_.use_count() > 1; }
    int stride() const { return width_ * 4; }
    // Grows on every change; a renderer that caches a surface compares it.
    uint64_t revision() const { return revision_; }
    // Call after writing through data().
    void markChanged() { ++revision_; }

    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premultiplied);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    void checkValid() const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t stored(uint32_t argb) const { return premultiply(transparent_ ? argb : (argb | 0xFF000000u)); }
    static void checkSize(int width, int height);
    // The pixels as they are now, held for as long as the caller keeps them.
    SharedPixels current() const { return source_ ? source_->pixels() : pixels_; }
    const PixelBuffer& readable() const { return source_ ? *source_->pixels() : *pixels_; }
    PixelBuffer& writable() {
        if (source_) {
            pixels_ = std::make_shared<PixelBuffer>(*source_->pixels());
            source_.reset();
        } else if (pixels_.use_count() > 1) {
            pixels_ = std::make_shared<PixelBuffer>(*pixels_);
        }
        return *pixels_;
    }

    int width_, height_;
    bool transparent_;
    bool disposed_ = false;
    SharedPixels pixels_;    // null while the pixels come from source_
    PixelSourcePtr source_;
    uint64_t revision_ = 1;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace rt
