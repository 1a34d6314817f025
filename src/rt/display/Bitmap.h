/*
 * Holds a shared BitmapData pointer plus two display settings, and several Bitmaps may share one
 * BitmapData. Disposing that data makes each such Bitmap report no bounds and no hits through
 * usable(), even though the pointer is not cleared.
 */
#pragma once
// A display object that shows a BitmapData at its own origin. Like a shape
// it takes no input itself: input over it goes to its interactive parent.
#include "BitmapData.h"
#include "DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
public:
    // Settings are stored as given, and pixelSnapping is not checked against its three names here
    // or in setPixelSnapping.
    explicit Bitmap(BitmapDataPtr bitmapData = nullptr, std::string pixelSnapping = "auto", bool smoothing = false)
        : bitmapData_(std::move(bitmapData)), pixelSnapping_(std::move(pixelSnapping)), smoothing_(smoothing) {}
    static std::shared_ptr<Bitmap> make(BitmapDataPtr bd = nullptr, std::string pixelSnapping = "auto",
                                        bool smoothing = false) {
        return std::make_shared<Bitmap>(std::move(bd), std::move(pixelSnapping), smoothing);
    }

    std::string className() const override { return "Bitmap"; }

    // Returns the pointer even when the data is disposed, so callers that need pixels should check
    // disposed() themselves.
    const BitmapDataPtr& bitmapData() const { return bitmapData_; }
    void setBitmapData(BitmapDataPtr bd) { bitmapData_ = std::move(bd); }
    // "auto", "always" or "never".
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(std::string s) { pixelSnapping_ = std::move(s); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    void addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const override;
    bool hitContent(const PointData& local, const PointData& global, bool shapeFlag) const override;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    // Gate for bounds and hit tests: a null or disposed BitmapData counts as no content.
    bool usable() const { return bitmapData_ && !bitmapData_->disposed(); }

    BitmapDataPtr bitmapData_;
    std::string pixelSnapping_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace rt
