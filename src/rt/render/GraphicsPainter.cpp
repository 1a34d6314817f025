/*
 * Replays a Graphics command list onto a cairo context. Painter walks the commands once, recording
 * each path step into the open fill's path and into the stroke of the current line style.
 * BeginFill, EndFill and the end of the list flush: the fill is painted first, then every stroke
 * collected since the last flush, and a fresh stroke restarts at the pen. emit turns recorded
 * PathOps into cairo path calls, converting quadratic curves to cubics and building rectangles,
 * rounded rectangles and ellipses. paintGraphics wraps the whole replay in save and restore.
 */
#include "GraphicsPainter.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "CairoUtil.h"

namespace rt {

namespace {

using Op = GraphicsCommand::Op;

struct PathOp {
    enum class Kind { Move, Line, Curve, Rect, RoundRect, Ellipse } kind;
    // Numbers by kind: a point for Move and Line, control then anchor for Curve, x, y, w, h for
    // the shapes, plus the two corner diameters for RoundRect.
    double v[6] = {0, 0, 0, 0, 0, 0};
};

// Emits recorded outlines into cairo's current path.
void emit(cairo_t* cr, const std::vector<PathOp>& ops) {
    // emit tracks the pen itself because a Curve needs its start point to convert.
    double penX = 0, penY = 0;
    for (const PathOp& o : ops) {
        switch (o.kind) {
            case PathOp::Kind::Move:
                cairo_move_to(cr, o.v[0], o.v[1]);
                penX = o.v[0], penY = o.v[1];
                break;
            case PathOp::Kind::Line:
                cairo_line_to(cr, o.v[0], o.v[1]);
                penX = o.v[0], penY = o.v[1];
                break;
            case PathOp::Kind::Curve: {
                // The quadratic segment as the cubic cairo draws.
                const double cx = o.v[0], cy = o.v[1], ax = o.v[2], ay = o.v[3];
                // The cubic's control points lie two thirds of the way from each end toward the
                // quadratic control: from (0,0) with control (3,0) to (3,3) they are (2,0) and
                // (3,1).
                cairo_curve_to(cr, penX + 2.0 / 3.0 * (cx - penX), penY + 2.0 / 3.0 * (cy - penY),
                               ax + 2.0 / 3.0 * (cx - ax), ay + 2.0 / 3.0 * (cy - ay), ax, ay);
                penX = ax, penY = ay;
                break;
            }
            case PathOp::Kind::Rect:
                cairo_rectangle(cr, o.v[0], o.v[1], o.v[2], o.v[3]);
                // After a rectangle the pen returns to its x, y, matching what Painter records.
                cairo_move_to(cr, o.v[0], o.v[1]);
                penX = o.v[0], penY = o.v[1];
                break;
            case PathOp::Kind::RoundRect: {
                double x = o.v[0], y = o.v[1], w = o.v[2], h = o.v[3];
                // Negative sizes are flipped so the box runs from its top-left corner.
                if (w < 0) x += w, w = -w;
                if (h < 0) y += h, h = -h;
                // Corner values are diameters, halved and capped at half the side: 20 on a 10-wide
                // box gives rx=5.
                const double rx = std::min(std::fabs(o.v[4]) / 2, w / 2);
                const double ry = std::min(std::fabs(o.v[5]) / 2, h / 2);
                if (rx <= 0 || ry <= 0) {
                    cairo_rectangle(cr, x, y, w, h);
                } else {
                    // Each corner is a quarter of a unit circle scaled to rx, ry; cairo keeps the
                    // path in device space, so restoring the matrix after the arc keeps its shape.
                    auto corner = [&](double cx, double cy, double from) {
                        cairo_save(cr);
                        cairo_translate(cr, cx, cy);
                        cairo_scale(cr, rx, ry);
                        cairo_arc(cr, 0, 0, 1, from, from + std::numbers::pi / 2);
                        cairo_restore(cr);
                    };
                    cairo_new_sub_path(cr);
                    // Corners run clockwise from the top-right, each arc starting where the
                    // previous one's angle ended.
                    corner(x + w - rx, y + ry, -std::numbers::pi / 2);
                    corner(x + w - rx, y + h - ry, 0);
                    corner(x + rx, y + h - ry, std::numbers::pi / 2);
                    corner(x + rx, y + ry, std::numbers::pi);
                    cairo_close_path(cr);
                }
                // The pen goes back to the x, y as given, before any flip.
                cairo_move_to(cr, o.v[0], o.v[1]);
                penX = o.v[0], penY = o.v[1];
                break;
            }
            case PathOp::Kind::Ellipse: {
                const double rx = std::fabs(o.v[2]) / 2, ry = std::fabs(o.v[3]) / 2;
                // A zero width or height adds nothing.
                if (rx <= 0 || ry <= 0) break;
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, o.v[0] + o.v[2] / 2, o.v[1] + o.v[3] / 2);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_restore(cr);
                cairo_close_path(cr);
                // A circle or ellipse leaves the pen where it was.
                cairo_move_to(cr, penX, penY);
                break;
            }
        }
    }
}

GraphicsCommand commandOf(Op op) {
    GraphicsCommand c{};
    c.op = op;
    return c;
}

struct Stroke {
    GraphicsCommand style;  // the LineStyle command
    std::vector<PathOp> path;
};

// A fill is open from a Begin*Fill until EndFill; strokes_ holds one Stroke per line style set
// since the last flush, each path starting with a move to the pen at that moment.
class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}

    void run(const Graphics& g) {
        for (const GraphicsCommand& c : g.commands()) {
            switch (c.op) {
                case Op::LineStyle:
                    lineStyle_ = c;
                    // A NaN thickness means no line, so later path steps go to no stroke.
                    hasLine_ = !std::isnan(c.v[0]);
                    // A new style starts a new stroke at the pen, so earlier segments keep their
                    // own style.
                    startStroke();
                    break;
                case Op::BeginFill:
                case Op::BeginBitmapFill:
                case Op::BeginGradientFill:
                    // Any open fill and its strokes are painted first, and the new fill's path
                    // starts with a move to the pen.
                    flush();
                    fill_ = c;
                    filling_ = true;
                    fillPath_.push_back({PathOp::Kind::Move, {penX_, penY_}});
                    break;
                case Op::EndFill:
                    flush();
                    filling_ = false;
                    break;
                case Op::MoveTo:
                    add({PathOp::Kind::Move, {c.v[0], c.v[1]}});
                    penX_ = c.v[0], penY_ = c.v[1];
                    break;
                case Op::LineTo:
                    add({PathOp::Kind::Line, {c.v[0], c.v[1]}});
                    penX_ = c.v[0], penY_ = c.v[1];
                    break;
                case Op::CurveTo:
                    add({PathOp::Kind::Curve, {c.v[0], c.v[1], c.v[2], c.v[3]}});
                    penX_ = c.v[2], penY_ = c.v[3];
                    break;
                case Op::DrawRect:
                    add({PathOp::Kind::Rect, {c.v[0], c.v[1], c.v[2], c.v[3]}});
                    penX_ = c.v[0], penY_ = c.v[1];
                    break;
                case Op::DrawRoundRect:
                    add({PathOp::Kind::RoundRect, {c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]}});
                    penX_ = c.v[0], penY_ = c.v[1];
                    break;
                case Op::DrawCircle:
                    // A circle becomes its bounding box: centre (10,10), radius 5 gives x=5, y=5,
                    // w=h=10; circles and ellipses leave the pen unchanged.
                    add({PathOp::Kind::Ellipse, {c.v[0] - c.v[2], c.v[1] - c.v[2], 2 * c.v[2], 2 * c.v[2]}});
                    break;
                case Op::DrawEllipse:
                    add({PathOp::Kind::Ellipse, {c.v[0], c.v[1], c.v[2], c.v[3]}});
                    break;
            }
        }
        // The end of the list paints whatever is still open, as EndFill would.
        flush();
    }

private:
    void add(const PathOp& op) {
        if (filling_) fillPath_.push_back(op);
        // strokes_ is never empty while hasLine_ is set, because LineStyle and every flush push a
        // stroke when there is a line.
        if (hasLine_) strokes_.back().path.push_back(op);
    }

    void startStroke() {
        if (!hasLine_) return;
        strokes_.push_back({lineStyle_, {{PathOp::Kind::Move, {penX_, penY_}}}});
    }

    void flush() {
        if (filling_) paintFill();
        // The fill is painted before the strokes so lines lie on top of it.
        for (const Stroke& s : strokes_) paintStroke(s);
        fillPath_.clear();
        strokes_.clear();
        startStroke();
    }

    void paintFill() {
        // A path holding only its opening move draws nothing.
        if (fillPath_.size() <= 1) return;
        cairo_new_path(cr_);
        emit(cr_, fillPath_);
        // Even-odd, so overlapping shapes within one fill leave holes.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        if (fill_.op == Op::BeginFill) {
            setSourceRgb(cr_, fill_.color, fill_.alpha);
            cairo_fill(cr_);
            return;
        }
        if (fill_.op == Op::BeginGradientFill) {
            paintGradient();
            return;
        }
        // With no bitmap, or one that cannot be wrapped, nothing is filled and the path is
        // cleared.
        SurfacePtr surface = fill_.bitmap ? wrapBitmapData(*fill_.bitmap) : nullptr;
        if (!surface) {
            cairo_new_path(cr_);
            return;
        }
        PatternPtr pattern(cairo_pattern_create_for_surface(surface.get()));
        // The fill matrix maps bitmap pixels into the drawing's space; cairo
        // wants the other direction.
        MatrixData inv = fill_.matrix.inverted();
        cairo_matrix_t m{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pattern.get(), &m);
        // Beyond the bitmap's edges it either repeats or extends the edge pixels.
        cairo_pattern_set_extend(pattern.get(), fill_.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern.get(), fill_.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_set_source(cr_, pattern.get());
        cairo_fill(cr_);
    }

    // Fills the current path with the gradient, laid out in its box (see
    // GradientData) and carried into the drawing by the fill's matrix.
    void paintGradient() {
        const GradientData* g = fill_.gradient.get();
        // A singular matrix has no inverse, so such a gradient fills nothing.
        if (!g || g->stops.empty() || singularMatrix(fill_.matrix)) {
            cairo_new_path(cr_);
            return;
        }
        // Before the matrix the gradient runs from -819.2 to 819.2 along x; a radial one is
        // centred at the origin with that radius.
        constexpr double kHalf = 819.2;
        PatternPtr pattern(g->radial ? cairo_pattern_create_radial(0, 0, 0, 0, 0, kHalf)
                                     : cairo_pattern_create_linear(-kHalf, 0, kHalf, 0));
        // Stop ratios 0..255 become offsets 0..1 and colours are split into 0..1 channels.
        for (const GradientData::Stop& st : g->stops)
            cairo_pattern_add_color_stop_rgba(pattern.get(), st.ratio / 255.0, ((st.color >> 16) & 0xFF) / 255.0,
                                              ((st.color >> 8) & 0xFF) / 255.0, (st.color & 0xFF) / 255.0, st.alpha);
        // The matrix maps the gradient box into the drawing; cairo wants the other direction.
        MatrixData inv = fill_.matrix.inverted();
        cairo_matrix_t m{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pattern.get(), &m);
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        cairo_set_source(cr_, pattern.get());
        cairo_fill(cr_);
    }

    static bool singularMatrix(const MatrixData& m) { return m.a * m.d - m.b * m.c == 0; }

    void paintStroke(const Stroke& s) {
        if (s.path.size() <= 1) return;
        const GraphicsCommand& st = s.style;
        cairo_new_path(cr_);
        emit(cr_, s.path);
        cairo_save(cr_);
        // A negative thickness counts as 0, which is drawn as a one-pixel hairline.
        double width = std::max(0.0, st.v[0]);
        if (width == 0 || st.lineScale == GraphicsCommand::LineScale::None) {
            // Hairlines and unscaled lines: thickness in device pixels.
            cairo_identity_matrix(cr_);
            if (width == 0) width = 1;
        }
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, st.caps == GraphicsCommand::Caps::None     ? CAIRO_LINE_CAP_BUTT
                                : st.caps == GraphicsCommand::Caps::Square ? CAIRO_LINE_CAP_SQUARE
                                                                           : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, st.joints == GraphicsCommand::Joints::Miter   ? CAIRO_LINE_JOIN_MITER
                                 : st.joints == GraphicsCommand::Joints::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                               : CAIRO_LINE_JOIN_ROUND);
        // The miter limit comes from v[1] and is kept at 1 or more.
        cairo_set_miter_limit(cr_, std::max(1.0, st.v[1]));
        setSourceRgb(cr_, st.color, st.alpha);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    double penX_ = 0, penY_ = 0;
    bool filling_ = false;
    GraphicsCommand fill_ = commandOf(Op::EndFill);
    std::vector<PathOp> fillPath_;
    bool hasLine_ = false;
    GraphicsCommand lineStyle_ = commandOf(Op::LineStyle);
    std::vector<Stroke> strokes_;
};

}  // namespace

void paintGraphics(cairo_t* cr, const Graphics& graphics) {
    // An empty list draws nothing; otherwise the caller's cairo state is restored afterwards.
    if (graphics.empty()) return;
    cairo_save(cr);
    Painter(cr).run(graphics);
    // The path is not part of cairo's saved state, so it is cleared before restoring.
    cairo_new_path(cr);
    cairo_restore(cr);
}

bool graphicsUsesBitmaps(const Graphics& graphics) {
    for (const GraphicsCommand& c : graphics.commands())
        if (c.op == Op::BeginBitmapFill) return true;
    return false;
}

}  // namespace rt
