#pragma once
// A container that can also draw (graphics under its children) and act as a
// button (buttonMode shows the hand cursor).
#include "DisplayObjectContainer.h"
#include "Graphics.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
    static std::shared_ptr<Sprite> make() { return std::make_shared<Sprite>(); }

    std::string className() const override { return "Sprite"; }

    // Created on first use: most sprites never draw.
    const GraphicsPtr& graphics();
    const GraphicsPtr& graphicsIfAny() const { return graphics_; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

protected:
    explicit Sprite(NoAutoName tag) : DisplayObjectContainer(tag) {}
    void addOwnBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const override;
    bool hitOwnContent(const PointData& local, bool shapeFlag) const override;

    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    GraphicsPtr graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace rt
