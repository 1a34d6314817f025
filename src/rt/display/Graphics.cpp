/*
 * Records drawing calls as commands and reads them back for bounds and hit tests. Each public
 * drawing method builds one GraphicsCommand and passes it to push(), which appends it and raises
 * the revision. bounds() replays the list and caches its two boxes until the revision changes.
 * hitFill() first rejects points outside the cached geometry box, then replays the list again,
 * splitting it into fill groups and testing each group by even-odd parity. Style names arrive as
 * strings and are mapped to enums, with unknown names taking the default.
 */
#include "Graphics.h"

#include <algorithm>

namespace rt {

namespace {

// Values fill v from index 0 in order; unlisted slots stay 0.
GraphicsCommand command(GraphicsCommand::Op op, std::initializer_list<double> values = {}) {
    GraphicsCommand c;
    c.op = op;
    int i = 0;
    for (double v : values) c.v[i++] = v;
    return c;
}

// Points along a quadratic curve from p0 (exclusive) to p2 (inclusive).
template <class F>
void flattenCurve(double x0, double y0, double cx, double cy, double x2, double y2, F&& emit) {
    // Twelve evenly spaced t values from 1/12 to 1. t = 0 is skipped because the caller has
    // already pushed the pen position as the contour's start.
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps, u = 1 - t;
        emit(u * u * x0 + 2 * u * t * cx + t * t * x2, u * u * y0 + 2 * u * t * cy + t * t * y2);
    }
}

// Adds a quadratic curve's exact extent (its end points and its extremes).
void addCurveBounds(BoundsBox& b, double x0, double y0, double cx, double cy, double x2, double y2) {
    b.add(x0, y0);
    b.add(x2, y2);
    auto extreme = [](double p0, double p1, double p2, double& t) {
        // The derivative of the curve along one axis is zero at t = (p0 - p1) / (p0 - 2 p1 + p2).
        // A zero denominator means that axis is linear in t and has no inner extreme. Example: x0
        // = 0, cx = 10, x2 = 0 gives t = 0.5 and x = 5, so the box reaches 5 and not the control
        // point's 10.
        const double den = p0 - 2 * p1 + p2;
        if (den == 0) return false;
        t = (p0 - p1) / den;
        return t > 0 && t < 1;
    };
    double t;
    if (extreme(x0, cx, x2, t)) {
        const double u = 1 - t;
        b.add(u * u * x0 + 2 * u * t * cx + t * t * x2, u * u * y0 + 2 * u * t * cy + t * t * y2);
    }
    if (extreme(y0, cy, y2, t)) {
        const double u = 1 - t;
        b.add(u * u * x0 + 2 * u * t * cx + t * t * x2, u * u * y0 + 2 * u * t * cy + t * t * y2);
    }
}

RectData normalised(double x, double y, double w, double h) {
    // A negative size is flipped about its far edge. Example: x = 10, w = -4 becomes x = 6, w = 4.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    return {x, y, w, h};
}

bool insideRoundRect(const RectData& r, double ew, double eh, double px, double py) {
    // Edges count as inside, unlike RectData::contains, which leaves out the right and bottom
    // edges.
    if (px < r.x || px > r.right() || py < r.y || py > r.bottom()) return false;
    // Each corner radius is half the ellipse size, capped at half the side. Example: a 100 by 50
    // rectangle with ellipse 20 gives rx = ry = 10.
    const double rx = std::min(std::fabs(ew) / 2, r.width / 2), ry = std::min(std::fabs(eh) / 2, r.height / 2);
    if (rx <= 0 || ry <= 0) return true;
    // Only the four corner boxes can fall outside.
    const double cx = px < r.x + rx ? r.x + rx : (px > r.right() - rx ? r.right() - rx : px);
    const double cy = py < r.y + ry ? r.y + ry : (py > r.bottom() - ry ? r.bottom() - ry : py);
    // Clamping leaves a coordinate unchanged only when the point is in the middle band on that
    // axis, and that cross-shaped area is always inside. Only points left in a corner box reach
    // the ellipse test.
    if (cx == px || cy == py) return true;
    // Example: rectangle (0, 0, 100, 50) with radius 10 and point (1, 1) clamps to centre (10,
    // 10), giving dx = dy = -0.9 and a sum of 1.62, so it is outside.
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// Even-odd crossing test of a closed polygon (the closing edge is implied).
bool polygonParity(const std::vector<PointData>& poly, double px, double py) {
    bool in = false;
    const size_t n = poly.size();
    if (n < 3) return false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const PointData& a = poly[i];
        const PointData& b = poly[j];
        // The first test only passes when the edge crosses the point's height, so b.y - a.y is
        // never zero in the division. The crossing counts when it lies to the right of the point.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

GraphicsCommand::Caps capsFrom(const std::string& s) {
    // Any other string, including the empty default lineStyle passes, gives Round.
    if (s == "none") return GraphicsCommand::Caps::None;
    if (s == "square") return GraphicsCommand::Caps::Square;
    return GraphicsCommand::Caps::Round;
}

GraphicsCommand::Joints jointsFrom(const std::string& s) {
    if (s == "miter") return GraphicsCommand::Joints::Miter;
    if (s == "bevel") return GraphicsCommand::Joints::Bevel;
    return GraphicsCommand::Joints::Round;
}

GraphicsCommand::LineScale lineScaleFrom(const std::string& s) {
    // Any other string gives Normal.
    if (s == "none") return GraphicsCommand::LineScale::None;
    if (s == "vertical") return GraphicsCommand::LineScale::Vertical;
    if (s == "horizontal") return GraphicsCommand::LineScale::Horizontal;
    return GraphicsCommand::LineScale::Normal;
}

}  // namespace

void Graphics::push(GraphicsCommand c) {
    // Every change goes through here so the revision always grows. That is what invalidates the
    // cached bounds and any cache a renderer holds.
    commands_.push_back(std::move(c));
    ++revision_;
}

void Graphics::clear() {
    commands_.clear();
    ++revision_;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                         const std::string& scaleMode, const std::string& caps, const std::string& joints,
                         double miterLimit) {
    // NaN thickness is stored as it is; bounds() reads it as no line.
    auto c = command(GraphicsCommand::Op::LineStyle, {thickness, miterLimit});
    // Only the low 24 bits are kept, so an alpha byte in color is dropped; opacity comes from
    // alpha alone.
    c.color = color & 0xFFFFFF;
    c.alpha = alpha;
    c.pixelHinting = pixelHinting;
    c.lineScale = lineScaleFrom(scaleMode);
    c.caps = capsFrom(caps);
    c.joints = jointsFrom(joints);
    push(std::move(c));
}

void Graphics::beginFill(uint32_t color, double alpha) {
    auto c = command(GraphicsCommand::Op::BeginFill);
    c.color = color & 0xFFFFFF;
    c.alpha = alpha;
    push(std::move(c));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const MatrixData* matrix, bool repeat,
                               bool smooth) {
    if (!bitmap) throw TypeError("Parameter bitmap must be non-null.", 2007);
    auto c = command(GraphicsCommand::Op::BeginBitmapFill);
    c.bitmap = std::move(bitmap);
    // Without a matrix the command keeps the default identity matrix.
    if (matrix) c.matrix = *matrix;
    c.repeat = repeat;
    c.smooth = smooth;
    push(std::move(c));
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const MatrixData* matrix) {
    if (type != "linear" && type != "radial") throw ArgumentError("Parameter type must be one of the accepted values.", 2008);
    auto g = std::make_shared<GradientData>();
    g->radial = type == "radial";
    // Extra entries in the longer lists are ignored. Alphas are clamped to 0..1 and ratios to
    // 0..255, but their order is not changed.
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i)
        g->stops.push_back({colors[i] & 0xFFFFFF, std::clamp(alphas[i], 0.0, 1.0), std::clamp(ratios[i], 0.0, 255.0)});
    auto c = command(GraphicsCommand::Op::BeginGradientFill);
    // Stored as a shared pointer to const, so copies of the command share one gradient.
    c.gradient = std::move(g);
    if (matrix) c.matrix = *matrix;
    push(std::move(c));
}

void Graphics::endFill() { push(command(GraphicsCommand::Op::EndFill)); }
void Graphics::moveTo(double x, double y) { push(command(GraphicsCommand::Op::MoveTo, {x, y})); }
void Graphics::lineTo(double x, double y) { push(command(GraphicsCommand::Op::LineTo, {x, y})); }

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    push(command(GraphicsCommand::Op::CurveTo, {cx, cy, ax, ay}));
}

void Graphics::drawRect(double x, double y, double w, double h) {
    push(command(GraphicsCommand::Op::DrawRect, {x, y, w, h}));
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // The NaN is replaced before storing, so v[5] holds a real number for every reader.
    if (std::isnan(eh)) eh = ew;
    push(command(GraphicsCommand::Op::DrawRoundRect, {x, y, w, h, ew, eh}));
}

void Graphics::drawCircle(double x, double y, double r) { push(command(GraphicsCommand::Op::DrawCircle, {x, y, r})); }

void Graphics::drawEllipse(double x, double y, double w, double h) {
    push(command(GraphicsCommand::Op::DrawEllipse, {x, y, w, h}));
}

void Graphics::copyFrom(const Graphics& other) {
    // Copying onto itself would change nothing, so it returns without raising the revision.
    if (&other == this) return;
    // Copying the vector copies each command's shared pointers, so bitmaps and gradients are
    // shared with the source.
    commands_ = other.commands_;
    ++revision_;
}

const BoundsBox& Graphics::bounds(bool withStrokes) const {
    // boundsRevision_ starts at 0 and revision_ at 1, so the first call always computes. Later
    // calls rebuild only after push, clear or copyFrom.
    if (boundsRevision_ != revision_) {
        geometryBounds_ = BoundsBox{};
        strokeBounds_ = BoundsBox{};
        double half = -1;  // half the line thickness; negative when no line is drawn
        double penX = 0, penY = 0;
        // A shape adds its exact box to the geometry bounds and the same box grown by half the
        // current line thickness to the stroke bounds. Example: lineStyle(4) then drawRect(0, 0,
        // 10, 10) gives geometry 0..10 and strokes -2..12. This happens whether or not a fill is
        // active.
        auto addShape = [&](const BoundsBox& shape) {
            geometryBounds_.add(shape);
            if (shape.empty) return;
            const double h = std::max(half, 0.0);
            strokeBounds_.add(shape.xMin - h, shape.yMin - h);
            strokeBounds_.add(shape.xMax + h, shape.yMax + h);
        };
        for (const auto& c : commands_) {
            BoundsBox shape;
            switch (c.op) {
                case GraphicsCommand::Op::LineStyle:
                    // Negative thickness counts as 0; NaN sets -1, which addShape raises to 0, so
                    // the stroke box then equals the geometry box.
                    half = std::isnan(c.v[0]) ? -1 : std::max(0.0, c.v[0]) / 2;
                    break;
                case GraphicsCommand::Op::MoveTo:
                    penX = c.v[0], penY = c.v[1];
                    break;
                case GraphicsCommand::Op::LineTo:
                    // The pen starts at (0, 0), so a lineTo before any moveTo reaches from the
                    // origin.
                    shape.add(penX, penY);
                    shape.add(c.v[0], c.v[1]);
                    penX = c.v[0], penY = c.v[1];
                    break;
                case GraphicsCommand::Op::CurveTo:
                    addCurveBounds(shape, penX, penY, c.v[0], c.v[1], c.v[2], c.v[3]);
                    penX = c.v[2], penY = c.v[3];
                    break;
                case GraphicsCommand::Op::DrawRect:
                case GraphicsCommand::Op::DrawRoundRect:
                case GraphicsCommand::Op::DrawEllipse: {
                    RectData r = normalised(c.v[0], c.v[1], c.v[2], c.v[3]);
                    shape.add(r.x, r.y);
                    shape.add(r.right(), r.bottom());
                    // Rectangles and ellipses move the pen to their unnormalised x and y;
                    // DrawCircle leaves the pen where it was.
                    penX = c.v[0], penY = c.v[1];
                    break;
                }
                case GraphicsCommand::Op::DrawCircle: {
                    const double r = std::fabs(c.v[2]);
                    shape.add(c.v[0] - r, c.v[1] - r);
                    shape.add(c.v[0] + r, c.v[1] + r);
                    break;
                }
                default:
                    break;
            }
            addShape(shape);
        }
        boundsRevision_ = revision_;
    }
    // The reference points into this object's cache and stays valid until a later call rebuilds
    // it.
    return withStrokes ? strokeBounds_ : geometryBounds_;
}

bool Graphics::hitFill(double px, double py) const {
    if (commands_.empty()) return false;
    const BoundsBox& b = bounds(false);
    // The geometry box is used without stroke widening, so a point on a line's outer half fails
    // here.
    if (b.empty || px < b.xMin || px > b.xMax || py < b.yMin || py > b.yMax) return false;

    bool filling = false, parity = false;
    double penX = 0, penY = 0;
    std::vector<PointData> contour;
    // Each closed contour flips the group's parity once if the point is inside it; the closing
    // edge back to the start is implied.
    auto closeContour = [&] {
        if (polygonParity(contour, px, py)) parity = !parity;
        contour.clear();
    };
    // A group hits only if it was filling and its accumulated parity is odd. Parity is then reset
    // for the next group.
    auto endGroup = [&] {
        closeContour();
        const bool hit = filling && parity;
        parity = false;
        return hit;
    };
    auto toggleIf = [&](bool inside) {
        if (inside) parity = !parity;
    };
    for (const auto& c : commands_) {
        switch (c.op) {
            case GraphicsCommand::Op::BeginFill:
            case GraphicsCommand::Op::BeginBitmapFill:
            case GraphicsCommand::Op::BeginGradientFill:
                // A new fill ends the previous group first, so an outline drawn before any fill or
                // after endFill is tested with filling false and never hits.
                if (endGroup()) return true;
                filling = true;
                break;
            case GraphicsCommand::Op::EndFill:
                if (endGroup()) return true;
                filling = false;
                break;
            case GraphicsCommand::Op::MoveTo:
                // Starting a new sub-path closes the current contour and tests it.
                closeContour();
                penX = c.v[0], penY = c.v[1];
                break;
            case GraphicsCommand::Op::LineTo:
                // The first segment after a moveTo seeds the contour with the pen position.
                if (contour.empty()) contour.push_back({penX, penY});
                contour.push_back({c.v[0], c.v[1]});
                penX = c.v[0], penY = c.v[1];
                break;
            case GraphicsCommand::Op::CurveTo:
                if (contour.empty()) contour.push_back({penX, penY});
                flattenCurve(penX, penY, c.v[0], c.v[1], c.v[2], c.v[3],
                             [&](double x, double y) { contour.push_back({x, y}); });
                penX = c.v[2], penY = c.v[3];
                break;
            case GraphicsCommand::Op::DrawRect: {
                RectData r = normalised(c.v[0], c.v[1], c.v[2], c.v[3]);
                // Built-in shapes toggle parity directly instead of joining a contour. Example: a
                // point inside both a circle and a closed triangle of the same fill toggles twice
                // and misses.
                toggleIf(px >= r.x && px <= r.right() && py >= r.y && py <= r.bottom());
                break;
            }
            case GraphicsCommand::Op::DrawRoundRect:
                toggleIf(insideRoundRect(normalised(c.v[0], c.v[1], c.v[2], c.v[3]), c.v[4], c.v[5], px, py));
                break;
            case GraphicsCommand::Op::DrawCircle: {
                const double dx = px - c.v[0], dy = py - c.v[1], r = c.v[2];
                toggleIf(dx * dx + dy * dy <= r * r);
                break;
            }
            case GraphicsCommand::Op::DrawEllipse: {
                RectData r = normalised(c.v[0], c.v[1], c.v[2], c.v[3]);
                // A zero-sized ellipse is skipped; the divisions below would otherwise divide by
                // zero.
                if (r.width <= 0 || r.height <= 0) break;
                const double dx = (px - (r.x + r.width / 2)) / (r.width / 2);
                const double dy = (py - (r.y + r.height / 2)) / (r.height / 2);
                toggleIf(dx * dx + dy * dy <= 1);
                break;
            }
            case GraphicsCommand::Op::LineStyle:
                break;
        }
    }
    // The last group is tested as well, so a fill never ended with endFill still counts.
    return endGroup();
}

}  // namespace rt
