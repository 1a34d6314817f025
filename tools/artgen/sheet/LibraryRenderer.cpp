/*
 * Draws symbols from one loaded library onto cairo contexts: bitmaps from decoded images, buttons
 * in their first state, and clips or sprites frame by frame through their child placements.
 * Placements recurse into nested symbols, vector shape commands and text fields, applying masks,
 * alpha and each child's matrix. Callers can override text, visibility, x position and nested
 * frame by placement name; those maps apply wherever that name appears. bounds() replays a drawing
 * onto a recording surface with measuring_ set, and picture() uses those extents to size and
 * position a standalone bitmap.
 */
#include "sheet/LibraryRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "rt/pictures/ImageCodec.h"

namespace artgen {

using namespace rt::lib;

namespace {

void applyMatrix(cairo_t* cr, const Matrix2D& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(cr, &cm);
}

}  // namespace

// Decoded images are cached by index, including the empty Surface stored for non-PNG formats, so
// each image is decoded at most once per renderer.
Surface LibraryRenderer::image(int index) {
    auto it = images_.find(index);
    if (it != images_.end()) return it->second;
    Surface s;
    const Image& img = lib_.images.at(index);
    if (img.format == ImageFormat::Png) {
        // The surface is flushed before its memory is written and marked dirty after. Rows are
        // copied one at a time because cairo's stride can be wider than width*4.
        const rt::ArgbImage px = rt::image::decode(img.bytes.data(), img.bytes.size());
        s = newSurface(px.width, px.height);
        cairo_surface_flush(s.get());
        unsigned char* to = cairo_image_surface_get_data(s.get());
        const int stride = cairo_image_surface_get_stride(s.get());
        for (int y = 0; y < px.height; ++y)
            std::memcpy(to + size_t(y) * size_t(stride), px.ref().row(y), size_t(px.width) * 4);
        cairo_surface_mark_dirty(s.get());
    }
    images_[index] = s;
    return s;
}

void LibraryRenderer::draw(cairo_t* cr, const std::string& name, int frame, bool showEmptyText) {
    const Symbol* sym = lib_.find(name);
    if (!sym) return;
    switch (sym->kind) {
        case SymbolKind::Bitmap: {
            Surface s = image(sym->image);
            if (s) {
                cairo_set_source_surface(cr, s.get(), 0, 0);
                cairo_paint(cr);
            }
            break;
        }
        // Buttons are drawn in their first state only; the frame argument is ignored.
        case SymbolKind::Button: drawPlacements(cr, sym->states[0], showEmptyText); break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite: {
            // Out-of-range frames are clamped rather than rejected: frame 0 draws frame 1, and
            // frame 9 of a 3-frame clip draws frame 3.
            int f = std::clamp(frame, 1, static_cast<int>(sym->frames.size()));
            drawPlacements(cr, sym->frames[f - 1].children, showEmptyText);
            break;
        }
        case SymbolKind::Sound: break;
    }
}

void LibraryRenderer::drawPlacements(cairo_t* cr, const std::vector<Placement>& children, bool showEmptyText) {
    for (const Placement& p : children) {
        bool isMask = false;
        // Any named sibling that another child lists as its mask is skipped here and drawn only as
        // that child's mask.
        for (const Placement& q : children)
            if (!p.name.empty() && q.mask == p.name) isMask = true;
        if (isMask) continue;  // a mask shapes its sibling and is not drawn itself
        // While measuring, masks are ignored and the child is drawn in full, so all its ink counts
        // toward the extents.
        if (p.mask.empty() || measuring_) {
            drawPlacement(cr, p, showEmptyText);
            continue;
        }
        const Placement* maskP = nullptr;
        for (const Placement& q : children)
            if (q.name == p.mask) maskP = &q;
        // The content and the mask are each rendered into their own group; the content is then
        // painted through the mask's alpha. If the named mask is not found, the mask group is
        // empty and the content disappears.
        cairo_push_group(cr);
        drawPlacement(cr, p, showEmptyText);
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_push_group(cr);
        if (maskP) {
            Placement solid = *maskP;
            // The mask is forced visible and drawn without empty-text boxes, so a hidden mask
            // shape still cuts out its sibling.
            solid.visible = true;
            drawPlacement(cr, solid, false);
        }
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(content);
        cairo_pattern_destroy(mask);
    }
}

void LibraryRenderer::drawPlacement(cairo_t* cr, const Placement& p, bool showEmptyText) {
    auto vis = visibility_.find(p.name);
    // A visibility override for this name, when present, replaces the placement's own visible flag
    // either way.
    if (vis != visibility_.end() ? !vis->second : !p.visible) return;
    Saved s(cr);
    Matrix2D m = p.matrix;
    auto x = xs_.find(p.name);
    // An x override replaces only the translation's x; scale, rotation and y stay as the library
    // placed them.
    if (x != xs_.end()) m.tx = x->second;
    applyMatrix(cr, m);
    bool fade = p.alpha < 1 && !measuring_;
    // A partly transparent child is drawn into a group and then painted once with its alpha, so
    // its overlapping parts fade together. This step is skipped while measuring.
    if (fade) cairo_push_group(cr);
    switch (p.kind) {
        case ChildKind::Instance: {
            auto nf = nestedFrames_.find(p.name);
            // Nested instances show frame 1 unless a nested-frame override names this placement.
            draw(cr, p.symbol, nf != nestedFrames_.end() ? nf->second : 1, showEmptyText);
            break;
        }
        case ChildKind::Shape: drawShape(cr, p.shape); break;
        case ChildKind::Text: {
            auto t = texts_.find(p.name);
            if (t == texts_.end()) {
                drawText(cr, p, showEmptyText);
            } else {
                // The override text is put on a copy, leaving the library's placement unchanged.
                Placement q = p;
                q.text.text = t->second;
                drawText(cr, q, showEmptyText);
            }
            break;
        }
    }
    if (fade) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, p.alpha);
    }
}

void LibraryRenderer::drawShape(cairo_t* cr, const std::vector<ShapeCommand>& cmds) {
    bool filling = false, stroking = false;
    uint32_t fill = 0, line = 0;
    double fillA = 1, lineA = 1, lineW = 1;
    double cx = 0, cy = 0;
    // A gradient fill, as the runtime paints it: laid out in its box of
    // -819.2..819.2 and placed by the box matrix.
    std::shared_ptr<cairo_pattern_t> gradient;
    // Paints the pending path with the current fill and then the current stroke, using the
    // preserve variants so one path serves both, and finally clears the path.
    auto flush = [&]() {
        if (filling) {
            if (gradient) cairo_set_source(cr, gradient.get());
            else setColour(cr, fill, fillA);
            cairo_fill_preserve(cr);
        }
        if (stroking) {
            setColour(cr, line, lineA);
            cairo_set_line_width(cr, lineW);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const ShapeCommand& c : cmds) {
        const std::vector<double>& a = c.args;
        switch (c.op) {
            case ShapeOp::BeginFill:
                flush();
                filling = true;
                gradient.reset();
                fill = static_cast<uint32_t>(a[0]);
                fillA = a[1];
                break;
            case ShapeOp::BeginGradientFill: {
                flush();
                filling = true;
                // Argument layout: a[0] radial flag, a[1] stop count n, then n colours, n alphas
                // and n ratios (0..255), then six box-matrix values. For n = 2, the colours are
                // a[2..3], alphas a[4..5], ratios a[6..7], and the matrix a[8..13].
                const size_t n = static_cast<size_t>(a[1]);
                constexpr double kHalf = 819.2;
                gradient.reset(a[0] != 0 ? cairo_pattern_create_radial(0, 0, 0, 0, 0, kHalf)
                                         : cairo_pattern_create_linear(-kHalf, 0, kHalf, 0),
                               cairo_pattern_destroy);
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t c = static_cast<uint32_t>(a[2 + i]);
                    cairo_pattern_add_color_stop_rgba(gradient.get(), a[2 + 2 * n + i] / 255.0, ((c >> 16) & 0xFF) / 255.0,
                                                      ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a[2 + n + i]);
                }
                const size_t m = 2 + 3 * n;
                cairo_matrix_t box;
                cairo_matrix_init(&box, a[m], a[m + 1], a[m + 2], a[m + 3], a[m + 4], a[m + 5]);
                // Cairo pattern matrices map user space into pattern space, so the box matrix is
                // inverted. A box that cannot be inverted leaves the gradient in its default
                // -819.2..819.2 layout.
                if (cairo_matrix_invert(&box) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(gradient.get(), &box);
                cairo_pattern_set_extend(gradient.get(), CAIRO_EXTEND_PAD);
                break;
            }
            case ShapeOp::LineStyle:
                // A NaN width turns stroking off. Widths below 1 are drawn as 1 so hairlines stay
                // visible.
                stroking = !std::isnan(a[0]);
                lineW = stroking ? std::max(a[0], 1.0) : 0;
                line = static_cast<uint32_t>(a[1]);
                lineA = a[2];
                break;
            case ShapeOp::MoveTo:
                cairo_move_to(cr, a[0], a[1]);
                cx = a[0];
                cy = a[1];
                break;
            case ShapeOp::LineTo:
                cairo_line_to(cr, a[0], a[1]);
                cx = a[0];
                cy = a[1];
                break;
            case ShapeOp::CurveTo: {
                // a quadratic curve as a cubic
                double c1x = cx + 2.0 / 3 * (a[0] - cx), c1y = cy + 2.0 / 3 * (a[1] - cy);
                double c2x = a[2] + 2.0 / 3 * (a[0] - a[2]), c2y = a[3] + 2.0 / 3 * (a[1] - a[3]);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, a[2], a[3]);
                cx = a[2];
                cy = a[3];
                break;
            }
            case ShapeOp::DrawRect: cairo_rectangle(cr, a[0], a[1], a[2], a[3]); break;
            // The fifth argument is halved to get the corner radius.
            case ShapeOp::DrawRoundRect: roundRect(cr, a[0], a[1], a[2], a[3], a[4] / 2); break;
            case ShapeOp::DrawCircle: ellipsePath(cr, a[0], a[1], a[2], a[2]); break;
            // Ellipse arguments are a bounding box, converted here to a centre and two radii.
            case ShapeOp::DrawEllipse: ellipsePath(cr, a[0] + a[2] / 2, a[1] + a[3] / 2, a[2] / 2, a[3] / 2); break;
            case ShapeOp::EndFill:
                // EndFill stops filling but leaves the line style on, so later paths are still
                // stroked.
                flush();
                filling = false;
                break;
            default: break;
        }
    }
    // Paints whatever path is still open when the commands end.
    flush();
}

void LibraryRenderer::drawText(cairo_t* cr, const Placement& p, bool showEmptyText) {
    const TextSpec& t = p.text;
    if (t.text.empty()) {
        if (!showEmptyText) return;
        Saved s(cr);
        // The dashed box is inset by half a pixel so the 1-pixel line lands on whole pixels. The
        // field's name is drawn inside it.
        cairo_rectangle(cr, 0.5, 0.5, t.width - 1, t.height - 1);
        std::vector<double> dash = {4, 3};
        cairo_set_dash(cr, dash.data(), 2, 0);
        setColour(cr, 0x2a8cff, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        TextLook look;
        // For a 20-pixel-tall field the label is 12 points, and its top sits at (20 - 15.6) / 2 =
        // 2.2.
        look.size = std::min(14.0, t.height * 0.6);
        look.colour = 0x2a8cff;
        artgen::drawText(cr, p.name, 0, (t.height - look.size * 1.3) / 2, t.width, look);
        return;
    }
    TextLook look;
    look.size = t.format.size;
    look.colour = t.format.color;
    look.bold = t.format.bold;
    look.family = t.format.font;
    // Only "center" and "right" are recognised; any other value aligns left.
    look.align = t.format.align == "center" ? Align::Center : t.format.align == "right" ? Align::Right : Align::Left;
    Saved s(cr);
    cairo_rectangle(cr, 0, 0, t.width, t.height);
    // Text is clipped to its field and laid out 2 pixels in from the left and top, with 4 pixels
    // taken off the width.
    cairo_clip(cr);
    artgen::drawText(cr, t.text, 2, 2, t.width - 4, look);
}

bool LibraryRenderer::bounds(const std::string& symbol, int frame, double& x0, double& y0, double& x1, double& y1) {
    // The recording surface is unbounded, so ink at negative coordinates is measured too. Empty
    // text fields are drawn as boxes here, so they count toward the extents.
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    measuring_ = true;
    draw(cr, symbol, frame, true);
    measuring_ = false;
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    // Returns false when nothing was inked; the out-parameters are then left untouched.
    if (w <= 0 || h <= 0) return false;
    x0 = x;
    y0 = y;
    x1 = x + w;
    y1 = y + h;
    return true;
}

Surface LibraryRenderer::picture(const std::string& symbol, int frame, int margin) {
    double x0, y0, x1, y1;
    // A symbol with no ink yields an 8x8 blank surface.
    if (!bounds(symbol, frame, x0, y0, x1, y1)) return newSurface(8, 8);
    // The size is the extents rounded up, plus a margin on each side, then capped at 4096. For
    // example, x from -10.5 to 40 gives a width of 51 + 2*margin.
    int w = static_cast<int>(std::ceil(x1 - x0)) + 2 * margin, h = static_cast<int>(std::ceil(y1 - y0)) + 2 * margin;
    Surface s = newSurface(std::min(w, 4096), std::min(h, 4096));
    Ctx cr(s);
    // The translation puts the ink's top-left corner at (margin, margin).
    cairo_translate(cr, margin - x0, margin - y0);
    draw(cr, symbol, frame, true);
    return s;
}

}  // namespace artgen
