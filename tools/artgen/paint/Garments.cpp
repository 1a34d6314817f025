// Clothes cut to the figure: tops, dresses, skirts, trousers and coats.
#include <cmath>

#include "paint/Body.h"
#include "paint/Canvas.h"
#include "paint/Item.h"

namespace artgen {

using namespace marbek::art;
using namespace body;

namespace {

// The neckline shapes; each one picks the top points of the right half in torsoPiece.
enum class Neck { Round, V, Square, Collar, Straps, OffShoulder, Halter, Wide };

// Right edge of a torso piece from the armpit down to the hem.
void sideDown(Poly& pts, double yHem, double ease, double flare) {
    // Samples the side at fixed heights, keeping only those more than 12 px above the hem so they
    // do not crowd the hem point. Flare grows linearly from 0 at y 300 to its full value at the
    // hem; for yHem 432 and flare 2, y 400 gets 2·100/132 ≈ 1.5. It expects yHem below 300 never.
    for (double y : {300.0, 330.0, 365.0, 400.0, 440.0, 470.0})
        if (y < yHem - 12) pts.push_back({kCx + torsoHalf(y) + ease + flare * (y - 300) / (yHem - 300), y});
    pts.push_back({kCx + torsoHalf(yHem) + ease + flare, yHem});
}

// A torso piece from the neckline to yHem; leaves the path set.
void torsoPiece(cairo_t* cr, Neck neck, double yHem, double ease, double flare = 0, double hemDip = 6) {
    // The right half starts at the centre front and runs over the shoulder to the armpit. Collar
    // raises the centre point from 242 to 236.
    Poly right;  // from the top centre-right, down the right side
    switch (neck) {
        case Neck::Round:
        case Neck::Collar:
            right = {{200, neck == Neck::Collar ? 236.0 : 242.0}, {213, 230}, {240, 238}, {262 + ease * .5, 247},
                     {267 + ease * .5, 260}, {252 + ease, 286}};
            break;
        case Neck::V:
            // The V neck starts its centre point low, at y 288, so the neckline dips to a point.
            right = {{200, 288}, {213, 230}, {240, 238}, {262 + ease * .5, 247}, {267 + ease * .5, 260}, {252 + ease, 286}};
            break;
        case Neck::Square:
            right = {{200, 264}, {222, 264}, {224, 240}, {240, 240}, {262 + ease * .5, 247}, {267 + ease * .5, 260},
                     {252 + ease, 286}};
            break;
        case Neck::Wide:
            right = {{200, 254}, {232, 242}, {262 + ease * .5, 248}, {267 + ease * .5, 260}, {252 + ease, 286}};
            break;
        case Neck::Straps:
            right = {{200, 276}, {222, 264}, {246 + ease, 272}, {250 + ease, 286}};
            break;
        case Neck::OffShoulder:
            right = {{200, 270}, {240, 262}, {258 + ease, 268}, {252 + ease, 288}};
            break;
        case Neck::Halter:
            right = {{200, 262}, {210, 230}, {230, 256}, {250 + ease, 286}};
            break;
    }
    sideDown(right, yHem, ease, flare);
    Poly all = right;
    // The centre hem point sits hemDip below the side hems, curving the hem downward.
    all.push_back({kCx, yHem + hemDip});
    // The mirrored half is appended in reverse, so the outline runs down the right, across the hem
    // and up the left. The closed path is left set for the caller's finishPiece.
    Poly left = mirrorX(right);
    for (auto it = left.rbegin(); it != left.rend(); ++it) all.push_back(*it);
    smoothPath(cr, all, true, 0.3);
}

// A sleeve on the right or left arm down to toY.
void sleevePath(cairo_t* cr, bool right, double toY, double ease) {
    // Runs from the shoulder down the outer arm, across the cuff at toY, and back up the inner arm
    // to the armpit at (246, 290). Only heights more than 10 above toY are sampled. ease widens
    // the outer edge fully and the inner edge by half.
    const Poly& o = armOuter();
    const Poly& in = armInner();
    Poly p = {{250, 244}, {270, 252}};
    for (double y : {300.0, 340.0, 380.0, 420.0, 460.0})
        if (y < toY - 10) p.push_back({xAt(o, y) + ease, y});
    p.push_back({xAt(o, toY) + ease, toY});
    p.push_back({xAt(in, toY) - ease * 0.5, toY + 2});
    for (double y : {460.0, 420.0, 380.0, 340.0, 310.0})
        if (y < toY - 10) p.push_back({xAt(in, y) - ease * 0.5, y});
    p.push_back({246, 290});
    smoothPath(cr, right ? p : mirrorX(p), true, 0.25);
}

// A fixed balloon shape from shoulder to upper arm. Its higher smoothing value of 0.45 rounds it
// more.
void puffSleevePath(cairo_t* cr, bool right) {
    Poly p = {{250, 242}, {276, 244}, {296, 266}, {298, 296}, {286, 316}, {262, 318}, {250, 298}};
    smoothPath(cr, right ? p : mirrorX(p), true, 0.45);
}

// Left and right sleeves each get their own x span for finishPiece. With cuff, a lighter 12 to 14
// px band is drawn at the sleeve end between the same inner and outer edges.
void sleeves(cairo_t* cr, const Look& lk, double toY, double ease, bool cuff) {
    for (bool right : {false, true}) {
        sleevePath(cr, right, toY, ease);
        double x0 = right ? 240 : 90, x1 = right ? 310 : 160;
        finishPiece(cr, lk, x0, x1);
        if (cuff) {
            double xo = xAt(armOuter(), toY) + ease, xi = xAt(armInner(), toY) - ease * 0.5;
            Poly c = {{xi, toY - 12}, {xo, toY - 14}, {xo + 1, toY}, {xi, toY + 2}};
            polyPath(cr, right ? c : mirrorX(c));
            setColour(cr, lighten(lk.colour, 0.25));
            cairo_fill_preserve(cr);
            outline(cr, lk.colour, 1.6);
            cairo_new_path(cr);
        }
    }
}

void puffSleeves(cairo_t* cr, const Look& lk) {
    for (bool right : {false, true}) {
        puffSleevePath(cr, right);
        finishPiece(cr, lk, right ? 250 : 104, right ? 298 : 150);
        // gathers
        setColour(cr, darken(lk.colour, 0.3), 0.35);
        cairo_set_line_width(cr, 1.2);
        for (double t : {0.3, 0.55, 0.8}) {
            double x = right ? 250 + 44 * t : 150 - 44 * t;
            cairo_move_to(cr, x, 252);
            cairo_line_to(cr, x + (right ? 2 : -2), 300);
        }
        cairo_stroke(cr);
    }
}

void buttonsDown(cairo_t* cr, double y0, double y1, double step, uint32_t colour) {
    // y1 is inclusive, so y0 == y1 gives a single button. For 262..420 step 30 the buttons fall at
    // 262, 292, …, 412: six in all.
    for (double y = y0; y <= y1; y += step) {
        ellipsePath(cr, kCx, y, 3.2, 3.2);
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        setColour(cr, darken(colour, 0.4));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// The same collar point is drawn on the right, then mirrored onto the left.
void pointedCollar(cairo_t* cr, uint32_t colour) {
    for (bool right : {false, true}) {
        Poly c = {{200, 244}, {214, 228}, {232, 236}, {222, 262}};
        polyPath(cr, right ? c : mirrorX(c));
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        outline(cr, colour, 1.5);
        cairo_new_path(cr);
    }
}

// Each side adds a loop that curves back to the knot and a tail triangle; d = -1 is left and +1 is
// right. Both sides fill in one call, then the knot circle goes on top. Saved restores colour and
// line width afterwards.
void bow(cairo_t* cr, double cx, double cy, double s, uint32_t colour) {
    Saved sv(cr);
    for (double d : {-1.0, 1.0}) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + d * s * 0.9, cy - s * 0.8, cx + d * s * 1.2, cy + s * 0.2, cx, cy);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + d * s * 0.45, cy + s * 1.0);
        cairo_line_to(cr, cx + d * s * 0.15, cy + s * 1.05);
        cairo_close_path(cr);
    }
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    outline(cr, colour, 1.2);
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy, s * 0.22, s * 0.22);
    setColour(cr, darken(colour, 0.15));
    cairo_fill(cr);
}

void waistBelt(cairo_t* cr, double y, double h, uint32_t colour, double ease, bool buckle) {
    // The half-width is the torso half at y plus ease and 1 more, so the belt sits just over a
    // garment edge with the same ease. The buckle is only stroked, leaving the belt showing
    // through.
    double hw = torsoHalf(y) + ease + 1;
    roundRect(cr, kCx - hw, y - h / 2, hw * 2, h, 2);
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    outline(cr, colour, 1.4);
    cairo_new_path(cr);
    if (buckle) {
        roundRect(cr, kCx - 8, y - h / 2 - 2, 16, h + 4, 2);
        setColour(cr, 0xe6c15a);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
}

// Draws n − 1 curves at evenly spaced fractions; n = 4 gives t = 0.25, 0.5 and 0.75. Each curve
// runs from that fraction of the top width to the same fraction of the hem width, starting 14
// below the top and stopping 4 above the hem.
void foldLines(cairo_t* cr, double yTop, double yHem, double halfTop, double halfHem, int n, uint32_t colour) {
    Saved s(cr);
    setColour(cr, darken(colour, 0.35), 0.28);
    cairo_set_line_width(cr, 1.4);
    for (int i = 1; i < n; ++i) {
        double t = double(i) / n;
        double xt = kCx - halfTop + 2 * halfTop * t;
        double xb = kCx - halfHem + 2 * halfHem * t;
        cairo_move_to(cr, xt, yTop + 14);
        cairo_curve_to(cr, xt, yTop + (yHem - yTop) * 0.5, xb, yHem - (yHem - yTop) * 0.3, xb, yHem - 4);
    }
    cairo_stroke(cr);
}

// A skirt shape from the waist to the hem; waves > 0 scallops the hem.
void skirtPath(cairo_t* cr, double yTop, double halfTop, double yHem, double halfHem, double bulge, int waves,
               double waveDepth = 8) {
    // The right side has three points: the waist, a point at 45% of the height pushed out by
    // bulge, and the hem.
    Poly right = {{kCx + halfTop, yTop}, {kCx + halfTop + (halfHem - halfTop) * 0.45 + bulge, yTop + (yHem - yTop) * 0.45},
                  {kCx + halfHem, yHem}};
    Poly left = mirrorX(right);
    // The path begins at the left waist, so the top edge runs straight across to the right waist.
    Poly all = {left[0], right[0], right[1], right[2]};
    // Hem points run from right to left. The steps are 2·waves, or 2 with no waves. A sine sag of
    // up to 8 px lowers the middle, and each odd point drops a further waveDepth to scallop the
    // hem. For waves = 7 there are 13 inner points, 7 of them dropped.
    int steps = waves > 0 ? waves * 2 : 2;
    for (int i = 1; i < steps; ++i) {
        double t = double(i) / steps;
        double x = kCx + halfHem - 2 * halfHem * t;
        double sag = 8 * std::sin(M_PI * t);
        double y = yHem + sag + (waves > 0 ? (i % 2 ? waveDepth : 0) : 0);
        all.push_back({x, y});
    }
    // The left hem and left bulge points close the outline back to the start.
    all.push_back(left[2]);
    all.push_back(left[1]);
    smoothPath(cr, all, true, 0.35);
}

void lacePiece(cairo_t* cr, double x0, double x1, double y) {
    Saved s(cr);
    setColour(cr, 0xffffff, 0.95);
    // Lace circles every 8 px with x1 inclusive; 180..220 gives six. They are filled in one call,
    // then outlined.
    for (double x = x0; x <= x1; x += 8) ellipsePath(cr, x, y, 4.5, 4.5);
    cairo_fill_preserve(cr);
    setColour(cr, 0xd8c8d0);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void printMotif(cairo_t* cr, const Look& lk, double cx, double cy) {
    // lk.series picks the motif; any other value gives a small star. Ink comes from inkOn so the
    // print shows on the fabric.
    uint32_t ink = inkOn(lk.colour, lk.accent);
    switch (lk.series) {
        case 2: heartPath(cr, cx, cy, 26); break;
        case 3: starPath(cr, cx, cy, 16, 7); break;
        // A trapezoid hull and a triangular sail, built as two sub-paths and filled together.
        case 4: {  // a little sailing boat
            cairo_move_to(cr, cx - 16, cy + 4);
            cairo_line_to(cr, cx + 16, cy + 4);
            cairo_line_to(cr, cx + 10, cy + 12);
            cairo_line_to(cr, cx - 10, cy + 12);
            cairo_close_path(cr);
            cairo_move_to(cr, cx, cy - 16);
            cairo_line_to(cr, cx + 12, cy + 1);
            cairo_line_to(cr, cx, cy + 1);
            cairo_close_path(cr);
            break;
        }
        case 6:
            // Five circles of radius 5.5, set 7 px from the centre at 72° steps, make a flower.
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                ellipsePath(cr, cx + 7 * std::cos(a), cy + 7 * std::sin(a), 5.5, 5.5);
            }
            break;
        case 8: {  // a number on a sports tee
            TextLook t;
            t.size = 26;
            t.bold = true;
            t.colour = ink;
            t.family = "DejaVu Sans";
            // drawText paints the digit itself. The early return skips the final fill, since no
            // path has been built.
            drawText(cr, "8", cx - 20, cy - 17, 40, t);
            return;
        }
        default: starPath(cr, cx, cy, 12, 5, 5); break;
    }
    setColour(cr, ink);
    cairo_fill(cr);
}

}  // namespace

// ------------------------------------------------------------------- tops

void paintTop(cairo_t* cr, const Look& lk) {
    // Sleeves are drawn before the torso so the body covers the sleeve tops. Each finishPiece is
    // given the horizontal span of its piece.
    switch (lk.style) {
        case style::Shirt:
            sleeves(cr, lk, 500, 5, true);
            torsoPiece(cr, Neck::Collar, 432, 5, 2, 4);
            finishPiece(cr, lk, 140, 262);
            setColour(cr, darken(lk.colour, 0.3), 0.5);
            cairo_set_line_width(cr, 1.2);
            // The placket line sits at x 206, just right of centre, with the buttons down the
            // middle.
            cairo_move_to(cr, 206, 246);
            cairo_line_to(cr, 206, 432);
            cairo_stroke(cr);
            buttonsDown(cr, 262, 420, 30, lighten(lk.colour, 0.7));
            pointedCollar(cr, lk.pattern == Pattern::Plain ? lighten(lk.colour, 0.85) : lighten(lk.colour, 0.6));
            break;
        case style::Tee:
            sleeves(cr, lk, 318, 6, false);
            torsoPiece(cr, Neck::Round, 436, 6, 3, 4);
            finishPiece(cr, lk, 140, 262);
            // The motif is printed only on plain fabric.
            if (lk.pattern == Pattern::Plain) printMotif(cr, lk, 200, 318);
            // The arc from 0.15π to 0.85π is the lower half of a circle, since y points down, so
            // it reads as a neckband.
            cairo_arc(cr, 200, 230, 14, 0.15 * M_PI, 0.85 * M_PI);
            setColour(cr, darken(lk.colour, 0.25));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        case style::Camisole:
            torsoPiece(cr, Neck::Straps, 420, 4, 6, 6);
            finishPiece(cr, lk, 150, 252);
            setColour(cr, darken(lk.colour, 0.25));
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 176, 268);
            cairo_line_to(cr, 170, 240);
            cairo_move_to(cr, 224, 268);
            cairo_line_to(cr, 230, 240);
            cairo_stroke(cr);
            bow(cr, 200, 276, 10, lk.accent);
            break;
        case style::Sweater:
            sleeves(cr, lk, 502, 9, true);
            torsoPiece(cr, Neck::Round, 446, 9, 4, 2);
            finishPiece(cr, lk, 132, 270);
            // ribbed hem and neck
            for (double y : {436.0}) {
                double hw = torsoHalf(y) + 13;
                roundRect(cr, kCx - hw, y, hw * 2, 12, 4);
                setColour(cr, darken(lk.colour, 0.08));
                cairo_fill_preserve(cr);
                outline(cr, lk.colour, 1.4);
                cairo_new_path(cr);
            }
            cairo_arc(cr, 200, 228, 15, 0.1 * M_PI, 0.9 * M_PI);
            setColour(cr, darken(lk.colour, 0.12));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            break;
        case style::CropTop:
            sleeves(cr, lk, 300, 4, false);
            torsoPiece(cr, Neck::Wide, 352, 5, 2, 2);
            finishPiece(cr, lk, 144, 256);
            if (lk.pattern == Pattern::Plain) printMotif(cr, lk, 200, 300);
            break;
        case style::PuffBlouse:
            puffSleeves(cr, lk);
            torsoPiece(cr, Neck::Square, 428, 5, 4, 4);
            finishPiece(cr, lk, 140, 262);
            lacePiece(cr, 180, 220, 264);
            bow(cr, 200, 270, 9, lk.accent);
            break;
        default: break;
    }
}

// ------------------------------------------------------------------- dresses

void paintDress(cairo_t* cr, const Look& lk) {
    // Skirts are drawn first. The bodice, with its hem at the waist plus 2, then covers the skirt
    // top that starts 4 to 6 px above the waist.
    const double w = kWaistY;
    switch (lk.style) {
        case style::SlipDress:
            skirtPath(cr, w - 4, 42, 652, 86, 6, 0);
            finishPiece(cr, lk, 110, 290);
            foldLines(cr, w, 652, 42, 86, 4, lk.colour);
            torsoPiece(cr, Neck::V, w + 2, 3, 0, 0);
            finishPiece(cr, lk, 150, 250);
            setColour(cr, darken(lk.colour, 0.3));
            cairo_set_line_width(cr, 2.4);
            cairo_move_to(cr, 178, 264);
            cairo_line_to(cr, 172, 240);
            cairo_move_to(cr, 222, 264);
            cairo_line_to(cr, 228, 240);
            cairo_stroke(cr);
            break;
        case style::PrincessDress:
            // Seven scallops 10 px deep. The lace row at 604 hangs just below the 600 hem.
            skirtPath(cr, w - 6, 44, 600, 138, 24, 7, 10);
            finishPiece(cr, lk, 60, 340);
            foldLines(cr, w, 600, 44, 130, 7, lk.colour);
            lacePiece(cr, 70, 330, 604);
            puffSleeves(cr, lk);
            torsoPiece(cr, Neck::Square, w + 2, 4, 0, 0);
            finishPiece(cr, lk, 150, 250);
            // The belt and the bow cover the join between bodice and skirt.
            waistBelt(cr, w, 12, lk.accent, 5, false);
            bow(cr, 200, w, 14, lk.accent);
            break;
        case style::Gown: {
            skirtPath(cr, w - 6, 42, 796, 156, 10, 6, 6);
            finishPiece(cr, lk, 40, 360);
            foldLines(cr, w, 796, 42, 150, 6, lk.colour);
            // off-shoulder sleeves
            for (bool right : {false, true}) {
                // The shoulder pieces are drawn before the bodice, which covers their inner ends.
                Poly p = {{244, 262}, {282, 262}, {290, 286}, {270, 294}, {250, 290}};
                smoothPath(cr, right ? p : mirrorX(p), true, 0.4);
                finishPiece(cr, lk, right ? 244 : 110, right ? 290 : 156);
            }
            torsoPiece(cr, Neck::OffShoulder, w + 2, 3, 0, 0);
            finishPiece(cr, lk, 150, 250);
            for (int i = 0; i < 9; ++i) {  // a scatter of glints
                // fmod scatters nine glints without randomness: x = 120 + (53i mod 160), y = 430 +
                // (97i mod 330). For i = 4 that gives (172, 488).
                double x = 120 + std::fmod(i * 53.0, 160.0), y = 430 + std::fmod(i * 97.0, 330.0);
                sparkle(cr, x, y, 6, 0xffffff, 0.85);
            }
            break;
        }
        case style::ShirtDress:
            skirtPath(cr, w - 4, 44, 592, 96, 8, 0);
            finishPiece(cr, lk, 100, 300);
            foldLines(cr, w, 592, 44, 96, 5, lk.colour);
            sleeves(cr, lk, 320, 5, true);
            torsoPiece(cr, Neck::Collar, w + 4, 5, 0, 0);
            finishPiece(cr, lk, 145, 255);
            // Buttons from 258 to 540 at step 30 give ten, the last at 528.
            buttonsDown(cr, 258, 540, 30, lighten(lk.colour, 0.7));
            pointedCollar(cr, lighten(lk.colour, 0.75));
            waistBelt(cr, w, 12, darken(lk.accent, 0.1), 6, true);
            break;
        case style::TieredDress: {
            // Each row holds {top y, hem y, hem half-width}. Tiers are drawn from top to bottom,
            // so each lower, wider tier covers the hem of the one above.
            double tiers[3][3] = {{w - 4, 470, 70}, {460, 540, 100}, {530, 612, 128}};
            for (auto& t : tiers) {
                skirtPath(cr, t[0], t[2] - 28 < 42 ? 42 : t[2] - 30, t[1], t[2], 4, 6, 7);
                finishPiece(cr, lk, 200 - t[2], 200 + t[2]);
            }
            torsoPiece(cr, Neck::Straps, w + 2, 4, 0, 0);
            finishPiece(cr, lk, 150, 250);
            setColour(cr, darken(lk.colour, 0.3));
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 178, 266);
            cairo_line_to(cr, 172, 240);
            cairo_move_to(cr, 222, 266);
            cairo_line_to(cr, 228, 240);
            cairo_stroke(cr);
            bow(cr, 200, 278, 10, lk.accent);
            break;
        }
        case style::MermaidDress: {
            // The right side narrows to 240 at the knee, y 600, then flares to 300 at y 770. The
            // hem points dip to 786 at the centre.
            Poly r = {{238, w - 4}, {258, 430}, {254, 520}, {240, 600}, {262, 680}, {300, 770}};
            Poly all = r;
            all.push_back({250, 780});
            all.push_back({200, 786});
            all.push_back({150, 780});
            Poly l = mirrorX(r);
            for (auto it = l.rbegin(); it != l.rend(); ++it) all.push_back(*it);
            smoothPath(cr, all, true, 0.4);
            finishPiece(cr, lk, 100, 300);
            setColour(cr, darken(lk.colour, 0.3), 0.3);
            cairo_set_line_width(cr, 1.3);
            // Four flare lines spread from 0.6 to 1.8 times their offset between y 620 and 772.
            for (double x : {-40.0, -14.0, 14.0, 40.0}) {
                cairo_move_to(cr, 200 + x * 0.6, 620);
                cairo_line_to(cr, 200 + x * 1.8, 772);
            }
            cairo_stroke(cr);
            torsoPiece(cr, Neck::Halter, w + 2, 3, 0, 0);
            finishPiece(cr, lk, 150, 250);
            break;
        }
        case style::PinaforeDress:
            skirtPath(cr, w - 4, 44, 582, 102, 6, 0);
            finishPiece(cr, lk, 96, 304);
            roundRect(cr, 172, 470, 56, 46, 8);  // front pocket
            setColour(cr, lighten(lk.colour, 0.15));
            cairo_fill_preserve(cr);
            outline(cr, lk.colour, 1.5);
            cairo_new_path(cr);
            torsoPiece(cr, Neck::Square, w + 2, 3, 0, 0);
            finishPiece(cr, lk, 150, 250);
            // With y0 equal to y1, buttonsDown draws one button at 282.
            buttonsDown(cr, 282, 282, 30, lk.accent);
            break;
        default: break;
    }
}

// ------------------------------------------------------------------- skirts

void paintSkirt(cairo_t* cr, const Look& lk) {
    // The waist is at y 360. The waistband after the switch is drawn for every style, including
    // ones that are not listed.
    const double y0 = 360;
    switch (lk.style) {
        case style::Pleated: {
            skirtPath(cr, y0, 42, 522, 102, 2, 0);
            finishPiece(cr, lk, 98, 302);
            setColour(cr, darken(lk.colour, 0.4), 0.45);
            cairo_set_line_width(cr, 1.4);
            // Nine pleat lines fan from the waist span 158..242 to the hem span 98..302. Their
            // ends follow the hem's 6 px sine sag.
            for (int i = 1; i < 10; ++i) {
                double t = i / 10.0;
                cairo_move_to(cr, 158 + 84 * t, 378);
                cairo_line_to(cr, 98 + 204 * t, 524 + 6 * std::sin(M_PI * t));
            }
            cairo_stroke(cr);
            break;
        }
        case style::ALine:
            skirtPath(cr, y0, 42, 560, 94, 0, 0);
            finishPiece(cr, lk, 106, 294);
            foldLines(cr, y0, 560, 42, 94, 3, lk.colour);
            buttonsDown(cr, 392, 530, 34, lk.accent);
            break;
        case style::Tutu:
            // Three layers, largest first. Each is 18 px shorter and 16 px narrower than the last,
            // and lightened by 0.35, 0.23 and then 0.11. An alpha of 0.82 lets the lower layers
            // show through.
            for (int layer = 0; layer < 3; ++layer) {
                double hem = 500 - layer * 18, half = 132 - layer * 16;
                skirtPath(cr, y0, 44, hem, half, 18, 9, 9);
                setColour(cr, lighten(lk.colour, 0.35 - layer * 0.12), 0.82);
                cairo_fill_preserve(cr);
                outline(cr, lk.colour, 1.2);
                cairo_new_path(cr);
            }
            // Seven glints across the tutu, alternating between y 450 and 470.
            for (int i = 0; i < 7; ++i) sparkle(cr, 110 + i * 30, 450 + (i % 2) * 20, 5, 0xffffff, 0.9);
            break;
        case style::Pencil: {
            Poly p = {{160, y0}, {240, y0}, {262, 440}, {256, 520}, {246, 592}, {200, 596}, {154, 592}, {144, 520}, {138, 440}};
            smoothPath(cr, p, true, 0.3);
            finishPiece(cr, lk, 136, 264);
            setColour(cr, darken(lk.colour, 0.4));
            cairo_set_line_width(cr, 1.6);
            // A short darker line on the right of the hem marks the slit.
            cairo_move_to(cr, 226, 594);
            cairo_line_to(cr, 224, 548);
            cairo_stroke(cr);
            break;
        }
        case style::Maxi:
            skirtPath(cr, y0, 42, 772, 118, 10, 4, 6);
            finishPiece(cr, lk, 82, 318);
            foldLines(cr, y0, 772, 42, 112, 6, lk.colour);
            break;
        default: break;
    }
    // waistband
    roundRect(cr, 158, y0 - 4, 84, 18, 4);
    setColour(cr, darken(lk.colour, 0.1));
    cairo_fill_preserve(cr);
    outline(cr, lk.colour, 1.4);
    cairo_new_path(cr);
}

// ------------------------------------------------------------------- trousers

void paintTrousers(cairo_t* cr, const Look& lk) {
    // Unlisted styles use these defaults. Each listed style sets the hem height, the ease e and
    // the flare.
    double hem = 768, e = 5, flare = 0;
    switch (lk.style) {
        case style::Jeans: hem = 766; e = 5; break;
        case style::Shorts: hem = 494; e = 8; flare = 6; break;
        case style::WideLeg: hem = 792; e = 7; flare = 26; break;
        case style::Cropped: hem = 690; e = 4; break;
        case style::Leggings: hem = 758; e = 1.5; break;
        default: break;
    }
    const Poly& o = legOuter();
    const Poly& in = legInner();
    // The right leg runs from the centre waist over the hip, down the outer leg, across the hem,
    // up the inner leg and into the crotch at (200, 482). The outer flare grows linearly from 0 at
    // y 440. The inner edge takes only 0.4 of the flare, scaled from y 480.
    Poly right = {{200, 360}, {238 + e, 360}, {256 + e, 410}};
    for (double y : {440.0, 500.0, 560.0, 615.0, 690.0})
        if (y < hem - 10) right.push_back({xAt(o, y) + e + flare * (y - 440) / (hem - 440), y});
    right.push_back({xAt(o, hem) + e + flare, hem});
    right.push_back({xAt(in, hem) - e - flare * 0.4, hem + 2});
    for (double y : {690.0, 615.0, 540.0})
        if (y < hem - 10) right.push_back({xAt(in, y) - e - flare * 0.4 * (y - 480) / (hem - 480), y});
    right.push_back({200, 482});
    Poly all = right;
    Poly left = mirrorX(right);
    // Starting at rbegin() + 1 skips the mirrored crotch point, so it is not repeated where the
    // two legs meet.
    for (auto it = left.rbegin() + 1; it != left.rend(); ++it) all.push_back(*it);
    smoothPath(cr, all, true, 0.22);
    finishPiece(cr, lk, 130, 270, true, 0.18);

    // waistband, fly and seams
    roundRect(cr, 160 - e, 356, 80 + 2 * e, 16, 3);
    setColour(cr, darken(lk.colour, 0.12));
    cairo_fill_preserve(cr);
    outline(cr, lk.colour, 1.3);
    cairo_new_path(cr);
    setColour(cr, darken(lk.colour, 0.4), 0.5);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 204, 372);
    cairo_curve_to(cr, 206, 420, 208, 440, 200, 450);
    cairo_stroke(cr);
    // Dashed gold top-stitching for the pocket curves, plus a rivet. The dash is cleared
    // afterwards so later strokes are solid.
    if (lk.style == style::Jeans || lk.style == style::Shorts) {
        setColour(cr, 0xe8b04a, 0.9);  // top-stitching
        std::vector<double> dashes = {4, 3};
        cairo_set_dash(cr, dashes.data(), 2, 0);
        cairo_set_line_width(cr, 1.2);
        for (double d : {-1.0, 1.0}) {
            cairo_move_to(cr, 200 + d * 42, 374);
            cairo_curve_to(cr, 200 + d * 46, 396, 200 + d * 30, 404, 200 + d * 22, 380);
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        ellipsePath(cr, 200, 364, 3, 3);
        setColour(cr, 0xd9a441);
        cairo_fill(cr);
    }
    // A 10 px turn-up band at each hem, spanning that leg's inner to outer hem edge.
    if (lk.style == style::Shorts || lk.style == style::Cropped) {
        for (bool rt : {false, true}) {  // turn-ups
            double xo = xAt(o, hem) + e + flare, xi = xAt(in, hem) - e;
            Poly c = {{xi, hem - 10}, {xo, hem - 10}, {xo + 1, hem + 1}, {xi, hem + 2}};
            polyPath(cr, rt ? c : mirrorX(c));
            setColour(cr, darken(lk.colour, 0.08));
            cairo_fill_preserve(cr);
            outline(cr, lk.colour, 1.2);
            cairo_new_path(cr);
        }
    }
}

// ------------------------------------------------------------------- coats

namespace {

// One front panel of an open coat (right side), from the neck to yHem.
void coatPanel(cairo_t* cr, bool right, double yHem, double ease, double frontX, double flare) {
    // The panel starts at frontX near the centre and climbs over the neck and shoulder. It runs
    // down the side through sideDown and returns to the front edge just below the hem.
    Poly p = {{frontX, 232}, {214, 228}, {240, 238}, {264 + ease * .5, 247}, {269 + ease * .5, 262}, {254 + ease, 288}};
    sideDown(p, yHem, ease, flare);
    p.push_back({frontX + 2, yHem + 3});
    smoothPath(cr, right ? p : mirrorX(p), true, 0.25);
}

void lapel(cairo_t* cr, bool right, const Look& lk, double depth) {
    // The lapel runs from the neck down to a point at the given depth on the front edge.
    Poly l = {{212, 230}, {232, 240}, {228, 262}, {236, 272}, {206, depth}};
    polyPath(cr, right ? l : mirrorX(l));
    setColour(cr, darken(lk.colour, 0.1));
    cairo_fill_preserve(cr);
    outline(cr, lk.colour, 1.5);
    cairo_new_path(cr);
}

}  // namespace

void paintCoat(cairo_t* cr, const Look& lk) {
    // These are the defaults; each listed style overrides some of them. Cape takes its own path
    // and returns early.
    double hem = 440, e = 9, front = 206, flare = 4;
    bool sleevesOn = true;
    switch (lk.style) {
        case style::Blazer: hem = 444; e = 8; front = 204; break;
        case style::Cardigan: hem = 456; e = 9; front = 206; break;
        case style::Biker: hem = 402; e = 8; front = 210; break;
        case style::Denim: hem = 414; e = 9; front = 206; break;
        case style::Cape: sleevesOn = false; break;
        case style::Trench: hem = 640; e = 10; front = 204; flare = 30; break;
        case style::Puffer: hem = 462; e = 16; front = 208; flare = 6; break;
        case style::TrackJacket: hem = 432; e = 8; front = 208; break;
        default: break;
    }
    if (lk.style == style::Cape) {
        // The right half of the cape spreads from the collar out to x 318 at y 470 and back to the
        // centre at 486.
        Poly p = {{200, 232}, {214, 228}, {256, 244}, {296, 300}, {318, 470}, {260, 482}, {200, 486}};
        Poly all = p;
        Poly l = mirrorX(p);
        // Both the first and last points of p lie on x = 200. The iterator bounds skip their
        // mirrored copies, so the centre points are not repeated.
        for (auto it = l.rbegin() + 1; it != l.rend() - 1; ++it) all.push_back(*it);
        smoothPath(cr, all, true, 0.35);
        finishPiece(cr, lk, 80, 320);
        // collar clasp and lining edge
        ellipsePath(cr, 200, 238, 6, 6);
        setColour(cr, 0xe6c15a);
        cairo_fill(cr);
        setColour(cr, lighten(lk.accent, 0.2));
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, 200, 244);
        cairo_line_to(cr, 200, 484);
        cairo_stroke(cr);
        return;
    }
    // Sleeves come before the front panels, which cover the sleeve tops. The panels' spans meet at
    // x 200.
    if (sleevesOn) sleeves(cr, lk, 504, e, true);
    for (bool right : {false, true}) {
        coatPanel(cr, right, hem, e, front, flare);
        finishPiece(cr, lk, right ? 200 : 130, right ? 270 : 200);
    }
    switch (lk.style) {
        case style::Blazer:
            lapel(cr, false, lk, 330);
            lapel(cr, true, lk, 330);
            // Two gold buttons just inside the left front edge.
            for (double y : {360.0, 392.0}) {
                ellipsePath(cr, front - 4, y, 3.5, 3.5);
                setColour(cr, 0xe6c15a);
                cairo_fill(cr);
            }
            break;
        case style::Cardigan:
            // A pair of accent buttons every 30 px from 262, stopping before hem − 10.
            for (double y = 262; y < hem - 10; y += 30) {
                for (double d : {-1.0, 1.0}) ellipsePath(cr, 200 + d * 10, y, 3, 3);
                setColour(cr, lighten(lk.accent, 0.3));
                cairo_fill(cr);
            }
            break;
        case style::Biker: {
            lapel(cr, false, lk, 300);
            lapel(cr, true, lk, 300);
            setColour(cr, 0xc9ccd2);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 226, 300);
            cairo_line_to(cr, 214, 400);
            cairo_stroke(cr);
            break;
        }
        case style::Denim:
            for (double d : {-1.0, 1.0}) {
                // Two chest pockets centred at x 200 ± 34.
                roundRect(cr, 200 + d * 34 - 14, 300, 28, 22, 3);
                setColour(cr, darken(lk.colour, 0.08));
                cairo_fill_preserve(cr);
                outline(cr, lk.colour, 1.2);
                cairo_new_path(cr);
            }
            break;
        case style::Trench:
            lapel(cr, false, lk, 320);
            lapel(cr, true, lk, 320);
            // The belt eases 2 px more than the panels so it sits over them.
            waistBelt(cr, kWaistY, 14, darken(lk.colour, 0.12), e + 2, true);
            break;
        case style::Puffer:
            setColour(cr, darken(lk.colour, 0.3), 0.45);
            cairo_set_line_width(cr, 1.5);
            // Quilting lines every 34 px from y 290 down to the hem. Each line stops 8 px short of
            // the front opening on both sides; 400 − front mirrors the front edge about x 200.
            for (double y = 290; y < hem; y += 34) {
                double hw = torsoHalf(y) + e;
                cairo_move_to(cr, kCx - hw + 4, y);
                cairo_line_to(cr, front - 8, y);
                cairo_move_to(cr, 400 - front + 8, y);
                cairo_line_to(cr, kCx + hw - 4, y);
            }
            cairo_stroke(cr);
            // fur-trimmed collar
            for (int i = 0; i < 9; ++i) {
                // Nine ellipses along the lower half of a 34 x 12 oval round (200, 224), at angles
                // 0.05π to 0.95π. They are filled and outlined together as the fur collar.
                double a = M_PI * (0.05 + 0.9 * i / 8.0);
                ellipsePath(cr, 200 + 34 * std::cos(a), 224 + 12 * std::sin(a), 10, 8);
            }
            setColour(cr, 0xf3eee6);
            cairo_fill_preserve(cr);
            setColour(cr, 0xcfc6b8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        case style::TrackJacket:
            for (bool right : {false, true}) {  // stripes down the sleeves
                // The stripe is white when the accent equals the colour, otherwise the inkOn
                // shade. It follows the outer arm, inset by e − 4.
                setColour(cr, lk.accent == lk.colour ? 0xffffff : inkOn(lk.colour, 0xffffff));
                cairo_set_line_width(cr, 4);
                Poly s = {{270, 256}, {xAt(armOuter(), 380) + e - 4, 380}, {xAt(armOuter(), 490) + e - 4, 490}};
                smoothPath(cr, right ? s : mirrorX(s), false);
                cairo_stroke(cr);
            }
            setColour(cr, 0xc9ccd2);
            cairo_set_line_width(cr, 2);
            // The zip runs straight down the front edge from the neck to the hem.
            cairo_move_to(cr, front, 234);
            cairo_line_to(cr, front, hem);
            cairo_stroke(cr);
            break;
        default: break;
    }
}

}  // namespace artgen
