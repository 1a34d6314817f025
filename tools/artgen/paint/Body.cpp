/*
 * Draws the paper-doll figure with cairo and answers geometry questions about it for the garment
 * painters. Breakpoint tables give the torso's half width and the arm and leg edges at any height
 * by linear interpolation, clamped past either end. Shapes are listed for the figure's right side,
 * mirrored about kCx by mirrorX, and traced through smoothPath's Catmull-Rom curves, then filled
 * and edged by skinFill. paintBody paints back to front (legs, arms and hands, torso, neck, head,
 * face, underwear) so each later part covers the joins of the ones before it; paintBust repeats
 * the upper parts through a group so they fade as one.
 */
#include "paint/Body.h"

#include <cmath>

#include "paint/Canvas.h"

namespace artgen {

namespace body {

namespace {
// Pairs here are (y, half width) in rising y, unlike the edge polylines below, which are (x, y).
const Poly kTorsoHalf = {{228, 12}, {240, 42}, {246, 60}, {262, 58}, {280, 50}, {310, 47},
                         {340, 41}, {365, 38}, {400, 50}, {440, 60}, {470, 58}, {480, 56}};
// Right-side edges as (x, y) points from shoulder to wrist, read by xAt.
const Poly kArmOuter = {{262, 246}, {276, 300}, {288, 380}, {300, 450}, {306, 500}};
const Poly kArmInner = {{250, 276}, {262, 330}, {268, 382}, {280, 450}, {288, 502}};
// The leg edges run from the hip to the ankle; the inner edge stays just right of the centre line
// at x = 200.
const Poly kLegOuter = {{260, 440}, {260, 500}, {255, 560}, {249, 615}, {244, 690}, {232, 760}};
const Poly kLegInner = {{202, 470}, {206, 540}, {209, 615}, {210, 690}, {212, 760}};

// Clamps to the first or last value outside the table and interpolates between the bracketing pair
// inside it. Example: y = 250 falls between (246, 60) and (262, 58), so t = 4 / 16 = 0.25 and the
// result is 59.5. With y sorted, two equal heights never reach the division, because y has to
// exceed the earlier one to get there.
double interp(const Poly& table, double y) {
    if (y <= table.front().first) return table.front().second;
    for (size_t i = 1; i < table.size(); ++i) {
        if (y <= table[i].first) {
            double t = (y - table[i - 1].first) / (table[i].first - table[i - 1].first);
            return table[i - 1].second + t * (table[i].second - table[i - 1].second);
        }
    }
    return table.back().second;
}
}  // namespace

double torsoHalf(double y) { return interp(kTorsoHalf, y); }
const Poly& armOuter() { return kArmOuter; }
const Poly& armInner() { return kArmInner; }
const Poly& legOuter() { return kLegOuter; }
const Poly& legInner() { return kLegInner; }

// Same clamp-and-interpolate walk as interp, but it keys on the second member. Example: legOuter
// at y = 530 lies between (260, 500) and (255, 560), so t = 0.5 and x = 257.5.
double xAt(const Poly& edge, double y) {
    // Edges are listed top to bottom as (x, y) points.
    if (y <= edge.front().second) return edge.front().first;
    for (size_t i = 1; i < edge.size(); ++i) {
        if (y <= edge[i].second) {
            double t = (y - edge[i - 1].second) / (edge[i].second - edge[i - 1].second);
            return edge[i - 1].first + t * (edge[i].first - edge[i - 1].first);
        }
    }
    return edge.back().first;
}

// Left and right centres are mirrors about kCx: 2 * 200 - 298 = 102, and 2 * 200 - 222 = 178 for
// the feet.
Pt handCentre(bool right) { return right ? Pt{298, 524} : Pt{102, 524}; }
Pt footCentre(bool right) { return right ? Pt{222, 782} : Pt{178, 782}; }

}  // namespace body

// Reflects each x about kCx and keeps the point order, so a mirrored outline runs around in the
// opposite direction.
Poly mirrorX(const Poly& p) {
    Poly out;
    out.reserve(p.size());
    for (auto [x, y] : p) out.push_back({2 * body::kCx - x, y});
    return out;
}

// Each segment from p1 to p2 gets control points offset by (p2 - p0) and (p3 - p1) times tension /
// 3. At tension 0.5 that factor is 1/6, the usual Catmull-Rom curve; lower values pull the curve
// toward straight lines.
void smoothPath(cairo_t* cr, const Poly& pts, bool closed, double tension) {
    size_t n = pts.size();
    if (n < 2) return;
    // Closed paths wrap the neighbour index; for example, i = -1 becomes n - 1. Open paths repeat
    // the end points, so the first and last segments leave along their own chord.
    auto at = [&](long i) -> Pt {
        if (closed) return pts[(i % long(n) + n) % n];
        if (i < 0) return pts[0];
        if (i >= long(n)) return pts[n - 1];
        return pts[i];
    };
    // A fresh sub-path keeps the curve from being joined by a line to whatever current point an
    // earlier shape left.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    // A closed path needs n segments, the last one back to pts[0]; an open path needs n - 1.
    long segs = closed ? long(n) : long(n) - 1;
    double k = tension / 3.0 * 2.0;
    for (long i = 0; i < segs; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        double c1x = p1.first + (p2.first - p0.first) * k / 2;
        double c1y = p1.second + (p2.second - p0.second) * k / 2;
        double c2x = p2.first - (p3.first - p1.first) * k / 2;
        double c2y = p2.second - (p3.second - p1.second) * k / 2;
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.first, p2.second);
    }
    if (closed) cairo_close_path(cr);
}

void polyPath(cairo_t* cr, const Poly& pts, bool closed) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
    if (closed) cairo_close_path(cr);
}

namespace {

using namespace body;

// fill_preserve keeps the outline for the stroke, and the stroke then uses the path up, so each
// shape starts from an empty path.
void skinFill(cairo_t* cr) {
    setColour(cr, kSkin);
    cairo_fill_preserve(cr);
    setColour(cr, kSkinLine);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// One closed outline: down the outer edge to the wrist, then back up the inner edge.
void armShape(cairo_t* cr, bool right) {
    Poly a = {{258, 244}, {272, 270}, {280, 320}, {288, 380}, {298, 440}, {306, 500},
              {288, 504}, {280, 446}, {268, 384}, {260, 330}, {250, 282}};
    smoothPath(cr, right ? a : mirrorX(a), true, 0.45);
}

void handShape(cairo_t* cr, bool right) {
    Pt c = handCentre(right);
    // Saved puts the transform back afterwards; cairo keeps the path already built in device
    // space, so the rotated ellipses survive for skinFill.
    Saved s(cr);
    cairo_translate(cr, c.first, c.second);
    cairo_rotate(cr, right ? -0.12 : 0.12);
    ellipsePath(cr, 0, 0, 11, 19);
    // The thumb sits on the side toward the body centre, and it is filled in the same pass as the
    // palm.
    ellipsePath(cr, right ? -9 : 9, -8, 5, 8);  // thumb
}

void legShape(cairo_t* cr, bool right) {
    // Down the outer edge, around the foot near y = 800, and back up the inner edge to the crotch.
    Poly l = {{260, 436}, {260, 500}, {255, 560}, {249, 615}, {245, 660}, {244, 690}, {232, 758}, {234, 776},
              {232, 792}, {222, 801}, {212, 798}, {210, 780}, {212, 758}, {210, 690}, {209, 615},
              {206, 540}, {202, 474}};
    smoothPath(cr, right ? l : mirrorX(l), true, 0.4);
}

void torsoShape(cairo_t* cr) {
    Poly r = {{212, 226}, {240, 236}, {258, 244}, {264, 258}, {252, 282}, {248, 310}, {240, 350},
              {238, 366}, {250, 402}, {260, 440}, {256, 470}};
    // Right half from the neck down, one centre point at the crotch, then the mirrored half in
    // reverse, so a single outline goes all the way around.
    Poly all = r;
    all.push_back({200, 480});
    Poly l = mirrorX(r);
    for (auto it = l.rbegin(); it != l.rend(); ++it) all.push_back(*it);
    smoothPath(cr, all, true, 0.45);
}

void headShape(cairo_t* cr) {
    Poly f = {{200, 82},  {236, 90},  {254, 120}, {254, 150}, {246, 178}, {226, 200},
              {200, 209}, {174, 200}, {154, 178}, {146, 150}, {146, 120}, {164, 90}};
    smoothPath(cr, f, true, 0.5);
}

void neckShape(cairo_t* cr) {
    Poly n = {{188, 190}, {212, 190}, {213, 232}, {200, 238}, {187, 232}};
    smoothPath(cr, n, true, 0.3);
}

void eye(cairo_t* cr, double x, bool right) {
    // Both eyes share this height; dir flips every horizontal offset, so the left eye is drawn as
    // a mirror image of the right.
    double y = 153;
    double dir = right ? 1 : -1;
    // white
    ellipsePath(cr, x, y, 11.5, 12.5);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    // iris
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 11, 0, y + 11);
    addStop(g, 0, 0x3b2016);
    addStop(g, 0.6, 0x7a4a2e);
    addStop(g, 1, 0xc08a52);
    ellipsePath(cr, x + dir * 0.5, y + 1, 8.6, 11);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    ellipsePath(cr, x + dir * 0.5, y + 1, 4.2, 5.6);
    setColour(cr, 0x24120c);
    cairo_fill(cr);
    ellipsePath(cr, x - 3 * dir + dir * 0.5 - 0.5, y - 4.5, 3.2, 3.2);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    ellipsePath(cr, x + 3.5 * dir, y + 5, 1.6, 1.6);
    cairo_fill(cr);
    // upper lash line with a flick at the outer corner
    setColour(cr, 0x2a1812);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.4);
    // The lash runs from the inner corner over the top of the eye, and a short stroke flicks out
    // from its outer end.
    cairo_move_to(cr, x - 12.5 * dir, y - 2);
    cairo_curve_to(cr, x - 7 * dir, y - 14, x + 7 * dir, y - 14, x + 13 * dir, y - 5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x + 12 * dir, y - 6);
    cairo_line_to(cr, x + 17 * dir, y - 10);
    cairo_stroke(cr);
    // lower lash hint
    setColour(cr, 0x8a5a44, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x - 7 * dir, y + 12);
    cairo_curve_to(cr, x - 2 * dir, y + 14, x + 4 * dir, y + 13, x + 9 * dir, y + 9);
    cairo_stroke(cr);
    // brow
    setColour(cr, 0x8a5a44, 0.85);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, x - 10 * dir, y - 22);
    cairo_curve_to(cr, x - 4 * dir, y - 27, x + 6 * dir, y - 27, x + 12 * dir, y - 23);
    cairo_stroke(cr);
}

void face(cairo_t* cr) {
    // Saved keeps the caps and line widths set here from reaching later painting.
    Saved s(cr);
    // blush
    for (double x : {166.0, 234.0}) softGlow(cr, x, 175, 13, 0xff8fa3, 0.42);
    eye(cr, 179, false);
    eye(cr, 221, true);
    // nose
    setColour(cr, kSkinLine, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 199, 173);
    cairo_curve_to(cr, 201, 176, 202, 177, 200, 178);
    cairo_stroke(cr);
    // smile
    cairo_move_to(cr, 191, 187);
    cairo_curve_to(cr, 195, 194, 205, 194, 209, 187);
    cairo_curve_to(cr, 205, 190, 195, 190, 191, 187);
    setColour(cr, 0xe0707e);
    cairo_fill_preserve(cr);
    setColour(cr, 0xc4505f);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

void underwear(cairo_t* cr) {
    const uint32_t c = 0xfde6ef, line = 0xe8a9c0;
    // camisole
    Poly cami = {{176, 268}, {200, 276}, {224, 268}, {246, 272}, {246, 310}, {240, 344},
                 {200, 348}, {160, 344}, {154, 310}, {154, 272}};
    smoothPath(cr, cami, true, 0.35);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    // Both straps go into one path and are stroked together. They run from the camisole's top at y
    // = 270 up to the shoulder line.
    for (double dx : {-1.0, 1.0}) {
        cairo_move_to(cr, 200 + dx * 30, 270);
        cairo_line_to(cr, 200 + dx * 32, 240);
    }
    cairo_stroke(cr);
    heartPath(cr, 200, 282, 9);
    setColour(cr, 0xf47aa0);
    cairo_fill(cr);
    // shorts
    Poly shorts = {{162, 392}, {238, 392}, {252, 420}, {258, 466}, {214, 474}, {200, 462},
                   {186, 474}, {142, 466}, {148, 420}};
    smoothPath(cr, shorts, true, 0.3);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

void paintBody(cairo_t* cr) {
    Saved s(cr);
    // Legs come first so the torso, painted later, covers where they meet it.
    for (bool right : {false, true}) {
        legShape(cr, right);
        skinFill(cr);
    }
    // Each hand is painted right after its arm, so it overlaps the wrist.
    for (bool right : {false, true}) {
        armShape(cr, right);
        skinFill(cr);
        handShape(cr, right);
        skinFill(cr);
    }
    torsoShape(cr);
    skinFill(cr);
    // collarbones
    setColour(cr, kSkinShade);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 184, 246);
    cairo_curve_to(cr, 176, 250, 166, 250, 160, 248);
    cairo_move_to(cr, 216, 246);
    cairo_curve_to(cr, 224, 250, 234, 250, 240, 248);
    cairo_stroke(cr);
    neckShape(cr);
    skinFill(cr);
    // shadow under the chin
    ellipsePath(cr, 200, 204, 14, 8);
    setColour(cr, kSkinShade, 0.8);
    cairo_fill(cr);
    headShape(cr);
    skinFill(cr);
    face(cr);
    underwear(cr);
}

void paintBust(cairo_t* cr, double alpha) {
    Saved s(cr);
    // Painting into a group first means overlapping parts don't show through each other when alpha
    // is below 1. The whole bust is then composited once at that alpha.
    cairo_push_group(cr);
    torsoShape(cr);
    skinFill(cr);
    neckShape(cr);
    skinFill(cr);
    headShape(cr);
    skinFill(cr);
    face(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace artgen
