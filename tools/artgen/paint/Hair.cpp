// Hairstyles, drawn in two layers: the mass behind the figure (layer 1) and
// the crown, fringe and front locks over the face (layer 2).
#include <cmath>

#include "paint/Body.h"
#include "paint/Canvas.h"
#include "paint/Item.h"

namespace artgen {

using namespace marbek::art;

namespace {

// Four colours derived from one hair colour by tones(): base and shade are the two ends of every
// fill gradient, light draws curl highlights, and line outlines shapes and draws strands.
struct Tones {
    uint32_t base, shade, light, line;
};

Tones tones(uint32_t c) {
    // The line colour darkens by 0.38 when luminance is above 0.7 and by 0.5 otherwise, so pale
    // hair gets a softer outline than dark hair.
    return {c, darken(c, 0.22), lighten(c, 0.35), darken(c, luminance(c) > 0.7 ? 0.38 : 0.5)};
}

// Needs a path already on the context: fills it with a gradient from base at y0 to shade at y1,
// then strokes the same path in the line colour. fill_preserve keeps the path for the stroke and
// the stroke consumes it, so each call needs a fresh path. Cairo pads linear gradients by default,
// so any part below y1 is plain shade.
void fillHair(cairo_t* cr, const Tones& t, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0, t.base);
    addStop(g, 1, t.shade);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, t.line);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

// Strokes each polyline as its own open smooth curve, in the line colour at 45% opacity.
void strands(cairo_t* cr, const Tones& t, const std::vector<Poly>& lines) {
    Saved s(cr);
    setColour(cr, t.line, 0.45);
    cairo_set_line_width(cr, 1.3);
    for (const Poly& l : lines) {
        smoothPath(cr, l, false);
        cairo_stroke(cr);
    }
}

// Two short white highlight arcs near the top of a large circle, one slightly left of the top and
// one slightly right.
void shine(cairo_t* cr, double cx, double cy, double rx) {
    Saved s(cr);
    setColour(cr, 0xffffff, 0.38);
    cairo_set_line_width(cr, 5);
    for (double d : {-1.0, 1.0}) {
        // A new sub-path stops each arc from joining the previous current point with a straight
        // line.
        cairo_new_sub_path(cr);
        // The centre sits 50 below cy with radius rx + 50, so the top is at cy - rx; for crown's
        // call (200, 84, 28) that is centre (200, 134), radius 78, top at y 56.
        cairo_arc(cr, cx, cy + 50, rx + 50, -M_PI / 2 + d * 0.12 - 0.18, -M_PI / 2 + d * 0.12 + 0.02);
        cairo_stroke(cr);
    }
}

// Two loops from (x, y), one to each side, filled and outlined as one path, then a knot of radius
// 4 drawn over their meeting point.
void tie(cairo_t* cr, double x, double y, uint32_t colour) {
    for (double d : {-1.0, 1.0}) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + d * 12, y - 12, x + d * 16, y + 4, x, y);
    }
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    setColour(cr, darken(colour, 0.4));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    ellipsePath(cr, x, y, 4, 4);
    setColour(cr, darken(colour, 0.1));
    cairo_fill(cr);
}

// ---- the back layer

void backMass(cairo_t* cr, const Tones& t, double bottom, double half, double wave) {
    // r is the right half of the outline, from the top centre down past the shoulder; shapes in
    // this file are laid out about the centre line x = 200.
    Poly r = {{200, 70}, {240, 78}, {264, 110}, {270, 170}, {half + 200 - 6, 260}};
    // One edge point every 40 pixels from y 300 while y < bottom - 10, pushed out by wave * sin(y
    // / 22); bottom 430 gives y 300, 340 and 380, and bottoms of 310 or less add none.
    for (double y = 300; y < bottom - 10; y += 40) r.push_back({200 + half + wave * std::sin(y / 22.0), y});
    r.push_back({200 + half - 12, bottom});
    r.push_back({230, bottom + 8});
    r.push_back({212, bottom - 4});
    Poly all;
    Poly l = mirrorX(r);
    all = r;
    // Appends the mirrored half in reverse but stops before its first element, the mirror of the
    // start point, so the outline runs down the right, across the hem and up the left.
    for (auto it = l.rbegin(); it != l.rend() - 1; ++it) all.push_back(*it);
    smoothPath(cr, all, true, 0.4);
    fillHair(cr, t, 70, bottom);
}

// The outline runs down the outer edge to y = len and back up the inner edge; out pushes the outer
// points sideways by a different fraction at each point, and the left tail is the mirror of the
// right.
void tail(cairo_t* cr, const Tones& t, bool right, double len, double out) {
    Poly p = {{250, 96}, {262 + out * 0.5, 108}, {280 + out, 170}, {286 + out, 250}, {276 + out * 0.6, len - 40},
              {262 + out * 0.3, len}, {268 + out * 0.2, len - 50}, {264 + out * 0.4, 250}, {256, 150}, {244, 110}};
    smoothPath(cr, right ? p : mirrorX(p), true, 0.45);
    fillHair(cr, t, 100, len);
    Poly s1 = {{262, 120}, {282 + out * 0.8, 200}, {276 + out * 0.6, len - 60}};
    strands(cr, t, {right ? s1 : mirrorX(s1)});
}

// A lock from y 140 to 236, stacked oval segments below it, a tie at the end and a tuft under the
// tie.
void braid(cairo_t* cr, const Tones& t, bool right, double len, uint32_t tieColour) {
    double x = right ? 250 : 150;
    Poly lock = {{x - 8, 140}, {x + 8, 140}, {x + 12, 230}, {x - 4, 236}};
    smoothPath(cr, lock, true, 0.3);
    fillHair(cr, t, 140, 236);
    // One 12 by 13 oval every 22 pixels from y 230 while y < len, drifting outward 0.02 pixels per
    // pixel of depth; len 360 gives six segments, the last centred at y 350.
    for (double y = 230; y < len; y += 22) {
        double dx = right ? (y - 230) * 0.02 : -(y - 230) * 0.02;
        ellipsePath(cr, x + 4 + dx, y + 10, 12, 13);
        fillHair(cr, t, y, y + 22);
    }
    // The tie reuses the drift at depth len, (360 - 230) * 0.02 = 2.6 for len 360, and sits 20
    // pixels below len.
    tie(cr, x + 4 + (right ? 1 : -1) * (len - 230) * 0.02, len + 20, tieColour);
    // a little tuft under the tie
    Poly tuft = {{x - 4, len + 24}, {x + 12, len + 24}, {x + 10, len + 44}, {x + 4, len + 38}, {x - 2, len + 46}};
    smoothPath(cr, tuft, true, 0.4);
    fillHair(cr, t, len + 24, len + 46);
}

void drillCurl(cairo_t* cr, const Tones& t, bool right, double top, double len) {
    double x = right ? 262 : 138;
    // Ovals every 26 pixels while y < top + len; top 170 and len 150 give segments at 170, 196,
    // 222, 248, 274 and 300.
    for (double y = top; y < top + len; y += 26) {
        // Width narrows from 16 by up to 5 over the length; the segment at 300 above has width 16
        // - 130 / 150 * 5, about 11.7.
        double w = 16 - (y - top) / len * 5;
        ellipsePath(cr, x, y + 13, w, 16);
        fillHair(cr, t, y, y + 30);
        // fillHair has already stroked and cleared the oval, so the highlight curve starts on an
        // empty path; the next fillHair sets its own source again.
        setColour(cr, t.light, 0.55);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - w * 0.5, y + 8);
        cairo_curve_to(cr, x, y + 4, x + w * 0.5, y + 10, x + w * 0.6, y + 16);
        cairo_stroke(cr);
    }
}

// ---- the front layer

enum class Fringe { Blunt, Parted, Swept };

// sideBottom sets how far down beside the face the crown's sides reach; each case of r runs from
// the top centre round the right side and back along the fringe edge to the centre line.
void crown(cairo_t* cr, const Tones& t, Fringe f, double sideBottom) {
    Poly r;
    switch (f) {
        case Fringe::Blunt:
            r = {{200, 66}, {236, 72}, {262, 100}, {264, 150}, {262, sideBottom}, {250, sideBottom - 16},
                 {250, 140}, {240, 132}, {232, 138}, {222, 130}, {212, 137}, {200, 130}};
            break;
        case Fringe::Parted:
            r = {{200, 66}, {236, 72}, {262, 100}, {264, 150}, {262, sideBottom}, {250, sideBottom - 14},
                 {250, 150}, {240, 124}, {222, 104}, {206, 92}, {200, 90}};
            break;
        case Fringe::Swept:
            r = {{200, 66}, {236, 72}, {262, 100}, {264, 150}, {262, sideBottom}, {250, sideBottom - 16},
                 {252, 122}, {240, 110}, {222, 112}, {206, 118}, {200, 120}};
            break;
    }
    Poly all = r;
    Poly l = mirrorX(r);
    // The Swept left half is listed by hand rather than mirrored: its fringe edge keeps falling
    // from y 120 to 150 going left, so the fringe slopes across the forehead instead of meeting a
    // mirror image.
    if (f == Fringe::Swept) {  // the fringe sweeps across to one side
        l = {{200, 120}, {186, 124}, {170, 132}, {156, 142}, {150, 150}, {150, sideBottom - 16}, {138, sideBottom},
             {136, 150}, {138, 100}, {164, 72}};
        for (auto& p : l) all.push_back(p);
    } else {
        // Skips the mirror of r's last point, which lies on the centre line, and walks the rest of
        // the mirrored half back up to the top.
        for (auto it = l.rbegin() + 1; it != l.rend(); ++it) all.push_back(*it);
    }
    smoothPath(cr, all, true, 0.35);
    // The gradient range is fixed at 66 to 160 whatever sideBottom is, so the side parts below 160
    // are flat shade.
    fillHair(cr, t, 66, 160);
    shine(cr, 200, 84, 28);
    strands(cr, t, {{{200, 70}, {186, 96}, {176, 126}}, {{200, 70}, {216, 100}, {226, 128}}, {{232, 78}, {252, 110}, {256, 150}}});
}

// Two locks beside the face; swing moves the lower tip outward by swing on the outer edge and by
// 0.6 * swing on the inner edge.
void sideLocks(cairo_t* cr, const Tones& t, double bottom, double swing) {
    for (bool right : {false, true}) {
        Poly p = {{250, 110}, {266, 140}, {268, 200}, {268 + swing, bottom - 30}, {262 + swing, bottom},
                  {254 + swing * 0.6, bottom - 24}, {252, 200}, {248, 150}};
        smoothPath(cr, right ? p : mirrorX(p), true, 0.4);
        fillHair(cr, t, 110, bottom);
    }
}

}  // namespace

// Layer 1 draws the back mass and any tails; any other layer value draws the front pieces. A style
// missing from the switch draws nothing in either layer.
void paintHair(cairo_t* cr, const Look& lk, int layer) {
    Tones t = tones(lk.colour);
    uint32_t ribbon = lk.accent;
    if (layer == 1) {
        switch (lk.style) {
            case style::LongStraight: backMass(cr, t, 430, 76, 0); break;
            case style::LongWavy: backMass(cr, t, 460, 86, 7); break;
            case style::TwinTails:
                backMass(cr, t, 210, 66, 0);
                tail(cr, t, false, 420, 26);
                tail(cr, t, true, 420, 26);
                break;
            case style::Ponytail:
                backMass(cr, t, 214, 64, 0);
                tail(cr, t, true, 380, 18);
                break;
            case style::Bob: backMass(cr, t, 222, 72, 0); break;
            case style::Buns: backMass(cr, t, 200, 62, 0); break;
            case style::Braids: backMass(cr, t, 220, 64, 0); break;
            case style::Pixie: backMass(cr, t, 176, 60, 0); break;
            case style::SideCurls: backMass(cr, t, 320, 74, 3); break;
            default: break;
        }
        return;
    }
    // Pieces hanging beside the face are drawn before the crown so the crown covers their tops;
    // ties come after the crown so they sit on it.
    switch (lk.style) {
        case style::LongStraight:
            sideLocks(cr, t, 360, 4);
            crown(cr, t, Fringe::Blunt, 210);
            break;
        case style::LongWavy:
            sideLocks(cr, t, 380, 10);
            crown(cr, t, Fringe::Parted, 214);
            break;
        case style::TwinTails:
            crown(cr, t, Fringe::Blunt, 196);
            tie(cr, 140, 104, ribbon);
            tie(cr, 260, 104, ribbon);
            break;
        case style::Ponytail:
            crown(cr, t, Fringe::Swept, 196);
            tie(cr, 246, 82, ribbon);
            break;
        case style::Bob:
            crown(cr, t, Fringe::Blunt, 222);
            break;
        case style::Buns:
            // Two 26 by 24 buns at x 156 and 244, spanning y 50 to 98 to match the gradient range,
            // each with a swirl arc of radius 14 from 0.2 to 4.6 radians.
            for (double x : {156.0, 244.0}) {
                ellipsePath(cr, x, 74, 26, 24);
                fillHair(cr, t, 50, 98);
                setColour(cr, t.line, 0.5);
                cairo_set_line_width(cr, 1.4);
                cairo_arc(cr, x, 74, 14, 0.2, 4.6);
                cairo_stroke(cr);
            }
            crown(cr, t, Fringe::Parted, 200);
            tie(cr, 176, 88, ribbon);
            tie(cr, 224, 88, ribbon);
            break;
        case style::Braids:
            braid(cr, t, false, 360, ribbon);
            braid(cr, t, true, 360, ribbon);
            crown(cr, t, Fringe::Blunt, 200);
            break;
        case style::Pixie:
            crown(cr, t, Fringe::Swept, 182);
            break;
        case style::SideCurls:
            drillCurl(cr, t, false, 170, 150);
            drillCurl(cr, t, true, 170, 150);
            crown(cr, t, Fringe::Parted, 200);
            break;
        default: break;
    }
}

}  // namespace artgen
