#pragma once
// The drawing of a Shape or Sprite, kept as a list of commands. The renderer
// replays the list; bounds and hit tests read it too.
//
// Fill rule: inside one fill (from beginFill to endFill or the next fill),
// every closed outline toggles the inside (even-odd), so two overlapping
// rectangles drawn in one fill leave a hole where they overlap.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GeomData.h"
#include "rt/core/Value.h"

namespace rt {

class BitmapData;

// A gradient fill's colours. The gradient lives in a box of its own, from
// -819.2 to 819.2 on both axes (Matrix.createGradientBox maps it onto a
// rectangle): a linear one runs along x from ratio 0 at the left edge to 255
// at the right, a radial one from the centre (0) to the circle of radius
// 819.2 (255). Beyond its ends the end colours carry on.
struct GradientData {
    bool radial = false;
    struct Stop {
        uint32_t color;  // 0xRRGGBB
        double alpha;    // 0..1
        double ratio;    // 0..255
    };
    std::vector<Stop> stops;
};

struct GraphicsCommand {
    enum class Op : uint8_t {
        LineStyle,        // v[0] thickness (NaN: no line), v[1] miter limit; color, alpha, caps, joints, scaleMode, pixelHinting
        BeginFill,        // color, alpha
        BeginBitmapFill,  // bitmap, matrix, repeat, smooth
        BeginGradientFill,  // gradient, matrix (gradient box to drawing)
        EndFill,
        MoveTo,           // v[0], v[1]
        LineTo,           // v[0], v[1]
        CurveTo,          // v[0], v[1] control point; v[2], v[3] anchor
        DrawRect,         // v[0..3] x, y, width, height
        DrawRoundRect,    // v[0..3] x, y, width, height; v[4], v[5] corner ellipse width and height
        DrawCircle,       // v[0], v[1] centre; v[2] radius
        DrawEllipse,      // v[0..3] x, y, width, height of the bounding box
    };
    enum class Caps : uint8_t { Round, None, Square };
    enum class Joints : uint8_t { Round, Miter, Bevel };
    enum class LineScale : uint8_t { Normal, None, Vertical, Horizontal };

    Op op;
    double v[6] = {0, 0, 0, 0, 0, 0};
    uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
    Caps caps = Caps::Round;
    Joints joints = Joints::Round;
    LineScale lineScale = LineScale::Normal;
    bool pixelHinting = false;
    std::shared_ptr<BitmapData> bitmap;
    std::shared_ptr<const GradientData> gradient;
    MatrixData matrix;
    bool repeat = true;
    bool smooth = false;
};

class Graphics : public ScriptObject {
public:
    std::string className() const override { return "Graphics"; }
    bool isDynamic() const override { return false; }

    void clear();
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   const std::string& scaleMode = "normal", const std::string& caps = "",
                   const std::string& joints = "", double miterLimit = 3);
    void beginFill(uint32_t color, double alpha = 1);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const MatrixData* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    // type "linear" or "radial"; colours, alphas and ratios pair up (the
    // shortest list decides how many stops); ratios are 0..255 and must not
    // decrease. Without a matrix the gradient box is used as it stands.
    void beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const MatrixData* matrix = nullptr);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN: the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void copyFrom(const Graphics& other);

    // ---- read by the renderer, bounds and hit tests
    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    // Grows on every change, so a renderer can cache what it built from the list.
    uint64_t revision() const { return revision_; }
    // Bounds in the drawing's own space, with or without half the line thickness.
    const BoundsBox& bounds(bool withStrokes) const;
    // Whether the point lies in a filled area.
    bool hitFill(double x, double y) const;

private:
    void push(GraphicsCommand c);

    std::vector<GraphicsCommand> commands_;
    uint64_t revision_ = 1;
    mutable uint64_t boundsRevision_ = 0;
    mutable BoundsBox geometryBounds_, strokeBounds_;
};

using GraphicsPtr = std::shared_ptr<Graphics>;

}  // namespace rt
