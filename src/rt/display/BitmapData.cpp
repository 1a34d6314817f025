/*
 * Implements the pixel operations of a script-visible bitmap over premultiplied ARGB storage.
 * Colours coming in are made premultiplied (and opaque on an opaque bitmap) by stored(), and
 * colours going out are unpremultiplied. Each pixel-changing operation writes through writable(),
 * which first detaches the bitmap from a shared buffer or pixel source, and then bumps revision_
 * so a cached surface can see the change. Most operations start with checkValid(), so a disposed
 * bitmap raises an ArgumentError; draw and encode hand their work to hooks installed from outside.
 */
#include "BitmapData.h"

#include <algorithm>
#include <cmath>

#include "PropertyNames.h"

namespace rt {

namespace {

// Integer pixel rectangle in bitmap coordinates, the form clipTo returns.
struct IntRect {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Converts a script number to an int with the runtime's toInt32 rule rather than a plain cast.
int truncInt(double v) { return toInt32(v); }

// Truncates the rectangle and clips it to 0..w by 0..h. The far edges are summed in long so that a
// large x plus a large width cannot overflow int. Example: {-5, 2, 20, 10} on a 16 x 16 bitmap
// gives x0 0, y0 2, x1 min(16, 15) = 15, y1 min(16, 12) = 12. A negative width or height leaves x1
// <= x0 or y1 <= y0, which empty() reports.
IntRect clipTo(const RectData& r, int w, int h) {
    const int x = truncInt(r.x), y = truncInt(r.y);
    const int rw = truncInt(r.width), rh = truncInt(r.height);
    return IntRect{std::max(0, x), std::max(0, y), static_cast<int>(std::min<long>(w, long(x) + rw)),
                   static_cast<int>(std::min<long>(h, long(y) + rh))};
}

// Turns a transformed channel into 0..255 by truncating. NaN fails v > 0 and becomes 0; 300
// becomes 255; 12.7 becomes 12.
uint32_t channel(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint32_t>(v);
}

}  // namespace

// Scales each colour channel by alpha / 255, rounding to nearest through the +127. Example:
// 0x80FF0000 has a = 128, and red becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000. Alpha
// 255 returns the value unchanged, and alpha 0 returns 0, so the colour of a fully transparent
// pixel is lost.
uint32_t BitmapData::premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    const uint32_t r = ((argb >> 16 & 0xFF) * a + 127) / 255;
    const uint32_t g = ((argb >> 8 & 0xFF) * a + 127) / 255;
    const uint32_t b = ((argb & 0xFF) * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Inverts premultiply with rounding (+a/2) and caps each channel at 255, since a stored channel
// may be larger than its alpha. Example: 0x80800000 gives red (128 * 255 + 64) / 128 = 255, so
// 0xFFFF0000 comes back as 0x80FF0000.
uint32_t BitmapData::unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un(p >> 16 & 0xFF) << 16) | (un(p >> 8 & 0xFF) << 8) | un(p & 0xFF);
}

// Each side must be 1..8191 and the area at most 16,777,215, computed in long. Example: 8191 x
// 2048 = 16,775,168 passes, while 8191 x 2049 = 16,783,359 throws error 2015.
void BitmapData::checkSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8191 || height > 8191 || long(width) * height > 16777215)
        throw ArgumentError("Invalid BitmapData.", 2015);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    checkSize(width, height);
    // stored() premultiplies the fill colour and forces alpha 0xFF on an opaque bitmap, so the
    // default white stays opaque either way.
    pixels_ = filledPixels(size_t(width) * height, stored(fillColor));
}

BitmapData::BitmapData(int width, int height, bool transparent, SharedPixels pixels)
    : width_(width), height_(height), transparent_(transparent), pixels_(std::move(pixels)) {
    checkSize(width, height);
    // A shared buffer must hold exactly width * height pixels, because every index is y * width_ +
    // x with no further bounds check.
    if (!pixels_ || pixels_->size() != size_t(width) * height)
        throw ArgumentError("Invalid BitmapData: the pixels are not of its size.", 2015);
}

BitmapData::BitmapData(int width, int height, bool transparent, PixelSourcePtr source)
    : width_(width), height_(height), transparent_(transparent), source_(std::move(source)) {
    checkSize(width, height);
    // A source-backed bitmap keeps pixels_ null and reads through source_ until its first write.
    if (!source_) throw ArgumentError("Invalid BitmapData: no pixels.", 2015);
}

void BitmapData::checkValid() const {
    if (disposed_) throw ArgumentError("Invalid BitmapData.", 2015);
}

int BitmapData::width() const {
    checkValid();
    return width_;
}

int BitmapData::height() const {
    checkValid();
    return height_;
}

// Alpha is dropped only after unpremultiplying, so a pixel of alpha 0 reads as 0 whatever colour
// was last set.
uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    checkValid();
    if (!inside(x, y)) return 0;
    return unpremultiply(readable()[size_t(y) * width_ + x]);
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    checkValid();
    if (!inside(x, y)) return;
    // The stored alpha byte equals the unpremultiplied one, so it can be masked straight out of
    // the premultiplied pixel and combined with the new colour before re-premultiplying. On a
    // pixel of alpha 0 the new colour is not kept.
    uint32_t& p = writable()[size_t(y) * width_ + x];
    p = stored((p & 0xFF000000u) | (rgb & 0xFFFFFF));
    ++revision_;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    checkValid();
    if (!inside(x, y)) return;
    writable()[size_t(y) * width_ + x] = stored(argb);
    ++revision_;
}

void BitmapData::fillRect(const RectData& r, uint32_t argb) {
    checkValid();
    const IntRect c = clipTo(r, width_, height_);
    if (c.empty()) return;
    const uint32_t v = stored(argb);
    PixelBuffer& px = writable();
    // Each clipped row is one contiguous run, filled in a single call.
    for (int y = c.y0; y < c.y1; ++y) std::fill_n(&px[size_t(y) * width_ + c.x0], c.x1 - c.x0, v);
    ++revision_;
}

void BitmapData::copyPixels(const BitmapData& source, const RectData& sourceRect, const PointData& dest,
                            bool mergeAlpha) {
    checkValid();
    source.checkValid();
    // Every coordinate is truncated first; all clipping is then done in integers. Example: a
    // 100-wide source with x = -10, width 50 and dest.x 0 becomes sx 0, w 40, dx 10.
    int sx = truncInt(sourceRect.x), sy = truncInt(sourceRect.y);
    int w = truncInt(sourceRect.width), h = truncInt(sourceRect.height);
    int dx = truncInt(dest.x), dy = truncInt(dest.y);
    // Clip against the source...
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    w = std::min(w, source.width_ - sx);
    h = std::min(h, source.height_ - sy);
    // ...and against the destination.
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min(w, width_ - dx);
    h = std::min(h, height_ - dy);
    // Nothing is written and revision_ stays as it is when clipping leaves no area.
    if (w <= 0 || h <= 0) return;

    // The source's pixels as they are now: copying within one bitmap (or
    // between two sharing pixels) then writes into a copy of its own, so
    // overlapping areas come out right.
    const SharedPixels from = source.current();
    // `from` holds the buffer alive until the loop ends, even if writable() replaces pixels_ in
    // between.
    const uint32_t* src = from->data();
    PixelBuffer& px = writable();
    for (int row = 0; row < h; ++row) {
        const uint32_t* s = src + size_t(sy + row) * source.width_ + sx;
        uint32_t* d = &px[size_t(dy + row) * width_ + dx];
        for (int col = 0; col < w; ++col) {
            const uint32_t sp = s[col];
            if (mergeAlpha) {
                // Source-over in premultiplied space: each of the four bytes, alpha included,
                // becomes src + dst * (255 - srcAlpha) / 255, capped at 255. Example: a source of
                // alpha 128 over an opaque destination gives 128 + (255 * 127 + 127) / 255 = 255.
                const uint32_t inv = 255 - (sp >> 24);
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t sc = sp >> shift & 0xFF, dc = d[col] >> shift & 0xFF;
                    out |= std::min<uint32_t>(255, sc + (dc * inv + 127) / 255) << shift;
                }
                d[col] = out;
            } else {
                // A transparent target takes the premultiplied value as is. An opaque target
                // unpremultiplies the value, forces alpha to 0xFF and stores it again, so a fully
                // transparent source pixel lands as opaque black.
                d[col] = transparent_ ? sp : stored(unpremultiply(sp) | 0xFF000000u);
            }
        }
    }
    ++revision_;
}

void BitmapData::scroll(int dx, int dy) {
    checkValid();
    if (dx == 0 && dy == 0) return;
    const SharedPixels hold = current();  // the next write copies, so `old` stays as it was
    const PixelBuffer& old = *hold;
    PixelBuffer& px = writable();
    // Only the covered part is written. Example: dx = 3 on width 10 writes x 3..9 from old x 0..6,
    // and dx = -3 writes x 0..6 from old x 3..9. Columns and rows outside that range keep the
    // copy's old pixels.
    for (int y = std::max(0, dy); y < std::min(height_, height_ + dy); ++y)
        for (int x = std::max(0, dx); x < std::min(width_, width_ + dx); ++x)
            px[size_t(y) * width_ + x] = old[size_t(y - dy) * width_ + (x - dx)];
    ++revision_;
}

void BitmapData::colorTransform(const RectData& r, const ColorTransformData& ct) {
    checkValid();
    const IntRect c = clipTo(r, width_, height_);
    if (c.empty()) return;
    PixelBuffer& px = writable();
    for (int y = c.y0; y < c.y1; ++y)
        for (int x = c.x0; x < c.x1; ++x) {
            uint32_t& p = px[size_t(y) * width_ + x];
            // The transform works on unpremultiplied channels. Example: a red of 200 with
            // multiplier 0.5 and offset 20 becomes 120. The result is re-stored, so an opaque
            // bitmap keeps alpha 0xFF whatever alphaOffset says.
            const uint32_t u = unpremultiply(p);
            const uint32_t a = channel((u >> 24) * ct.alphaMultiplier + ct.alphaOffset);
            const uint32_t rr = channel((u >> 16 & 0xFF) * ct.redMultiplier + ct.redOffset);
            const uint32_t g = channel((u >> 8 & 0xFF) * ct.greenMultiplier + ct.greenOffset);
            const uint32_t b = channel((u & 0xFF) * ct.blueMultiplier + ct.blueOffset);
            p = stored((a << 24) | (rr << 16) | (g << 8) | b);
        }
    ++revision_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    checkValid();
    // The clone reads from the same source or shares the same buffer. Nothing is copied until
    // either bitmap writes, when writable() gives the writer its own copy.
    if (source_) return showing(width_, height_, transparent_, source_);
    return sharing(width_, height_, transparent_, pixels_);
}

void BitmapData::dispose() {
    disposed_ = true;
    source_.reset();
    // An empty buffer rather than null keeps readable() and data() from dereferencing null. The
    // revision bump lets a cached surface of the old pixels be dropped.
    pixels_ = std::make_shared<PixelBuffer>();
    ++revision_;
}

void BitmapData::draw(const ObjectPtr& source, const MatrixData* matrix, const ColorTransformData* colorTransform,
                      const std::string& blendMode, const RectData* clipRect, bool smoothing) {
    checkValid();
    if (!source) throw TypeError("Parameter source must be non-null.", 2007);
    if (!drawHook)
        throw IllegalOperationError("BitmapData.draw needs the renderer, which is not installed in this program.", 2071);
    // revision_ is bumped only after the hook returns, so a throwing hook leaves it unchanged.
    drawHook(*this, source, matrix, colorTransform, blendMode, clipRect, smoothing);
    ++revision_;
}

std::vector<uint8_t> BitmapData::encode(const RectData& rect, const Value& options) const {
    checkValid();
    if (!encodeHook)
        throw IllegalOperationError("BitmapData.encode needs the image codecs, which are not installed in this program.",
                                    2071);
    return encodeHook(*this, rect, options);
}

bool BitmapData::getBuiltin(std::string_view n, Value& out) const {
    // width, height and rect go through checkValid and throw on a disposed bitmap, but transparent
    // does not.
    if (n == "width") out = width();
    else if (n == "height") out = height();
    else if (n == "transparent") out = transparent_;
    else if (n == "rect") out = Value(rect());
    else return false;
    return true;
}

bool BitmapData::setBuiltin(std::string_view n, const Value&) {
    // All four built-in properties are read-only. Any other name returns false so the lookup can
    // go on elsewhere.
    if (hasBuiltin(n)) throwReadOnly(n, className());
    return false;
}

bool BitmapData::hasBuiltin(std::string_view n) const { return nameIn(n, {"width", "height", "transparent", "rect"}); }

}  // namespace rt
