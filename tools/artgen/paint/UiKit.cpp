/*
 * Draws the game's interface pieces onto new cairo surfaces in one glossy candy style. pictogram
 * draws any Picto in a 100-unit box scaled to the requested size, and the buttons and marks reuse
 * it. The other painters each build their own surface; pressed instead derives a sunk, darker copy
 * of an existing button surface, and dimShape returns vector fill commands rather than a bitmap.
 * panel embeds a ribbon for its title, and several surfaces are made a few pixels larger than
 * requested to leave room for shadows.
 */
#include "paint/UiKit.h"

#include <cmath>

namespace artgen::ui {


void pictogram(cairo_t* cr, Picto p, double cx, double cy, double s, uint32_t c) {
    Saved sv(cr);
    cairo_translate(cr, cx, cy);
    // Translating to the centre and scaling by size/100 lets each case use fixed coordinates, and
    // line widths scale too, so width 9 becomes 4.5 px at size 50. Cases that switch to
    // CAIRO_OPERATOR_CLEAR erase everything under the hole, including a button face drawn earlier
    // on the same surface, so the hole is transparent rather than the face colour.
    cairo_scale(cr, s / 100.0, s / 100.0);  // draw in a 100 x 100 box around the centre
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, c);
    cairo_set_line_width(cr, 9);
    switch (p) {
        case Picto::Hanger:
            // The hook arc runs from pi to 2.3 pi (about 234 degrees), then the path goes down to
            // the neck at (0, -8) and around the triangular bar.
            cairo_arc(cr, 0, -26, 10, M_PI, 2.3 * M_PI);
            cairo_line_to(cr, 0, -8);
            cairo_line_to(cr, 42, 22);
            cairo_line_to(cr, -42, 22);
            cairo_close_path(cr);
            cairo_stroke(cr);
            break;
        case Picto::Bag:
            roundRect(cr, -34, -14, 68, 56, 8);
            cairo_fill(cr);
            // The handle is a half circle over the top edge of the filled body.
            cairo_arc(cr, 0, -14, 18, M_PI, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case Picto::Scroll:
            roundRect(cr, -32, -40, 64, 80, 10);
            cairo_stroke(cr);
            // The three text lines are gathered into one path and stroked together at width 7.
            for (double y : {-18.0, 2.0, 22.0}) {
                cairo_move_to(cr, -16, y);
                cairo_line_to(cr, 16, y);
            }
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
            break;
        case Picto::Trophy:
            cairo_move_to(cr, -26, -36);
            cairo_line_to(cr, 26, -36);
            cairo_curve_to(cr, 26, 0, 14, 10, 0, 12);
            cairo_curve_to(cr, -14, 10, -26, 0, -26, -36);
            cairo_fill(cr);
            // These are the two half-circle handles; new_sub_path keeps cairo from drawing a line
            // between the left and right arcs.
            cairo_arc(cr, -28, -18, 12, M_PI * 0.5, M_PI * 1.5);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 28, -18, 12, -M_PI * 0.5, M_PI * 0.5);
            cairo_stroke(cr);
            // The stem and base are filled together in one fill.
            cairo_rectangle(cr, -6, 10, 12, 18);
            roundRect(cr, -22, 26, 44, 12, 4);
            cairo_fill(cr);
            break;
        case Picto::Landscape:
            roundRect(cr, -40, -32, 80, 64, 10);
            cairo_stroke(cr);
            // The mountain outline starts just inside the frame's lower left and closes along the
            // bottom; the sun is a separate filled circle.
            cairo_move_to(cr, -34, 26);
            cairo_line_to(cr, -10, -2);
            cairo_line_to(cr, 6, 14);
            cairo_line_to(cr, 16, 4);
            cairo_line_to(cr, 34, 26);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_arc(cr, 18, -14, 8, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Picto::Gear: {
            // There are eight teeth, one every 45 degrees, each drawn in its own rotated frame
            // that is restored before the next.
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                Saved t(cr);
                cairo_rotate(cr, a);
                roundRect(cr, -8, -42, 16, 20, 4);
                cairo_fill(cr);
            }
            cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
            cairo_fill(cr);
            // The operator stays CLEAR for the rest of this case, punching a transparent axle hole
            // of radius 12.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        }
        case Picto::Camera:
            roundRect(cr, -42, -24, 84, 56, 12);
            cairo_fill(cr);
            roundRect(cr, -16, -36, 32, 16, 5);
            cairo_fill(cr);
            // The lens ring of radius 17 is cleared, then OVER is restored before the lens of
            // radius 10 is filled inside it.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_arc(cr, 0, 4, 17, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_arc(cr, 0, 4, 10, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Picto::Note:
        // NoteOff draws the same note, then a red diagonal of width 10 across the whole box.
        case Picto::NoteOff:
            cairo_arc(cr, -16, 24, 12, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, 24, 16, 12, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_move_to(cr, -6, 24);
            cairo_line_to(cr, -6, -32);
            cairo_line_to(cr, 34, -40);
            cairo_line_to(cr, 34, 16);
            cairo_stroke(cr);
            if (p == Picto::NoteOff) {
                setColour(cr, 0xe84a5f);
                cairo_set_line_width(cr, 10);
                cairo_move_to(cr, -40, -40);
                cairo_line_to(cr, 40, 40);
                cairo_stroke(cr);
            }
            break;
        case Picto::Share:
            cairo_move_to(cr, 0, 16);
            cairo_line_to(cr, 0, -36);
            cairo_move_to(cr, -18, -18);
            cairo_line_to(cr, 0, -38);
            cairo_line_to(cr, 18, -18);
            cairo_stroke(cr);
            cairo_move_to(cr, -16, -6);
            cairo_line_to(cr, -34, -6);
            cairo_line_to(cr, -34, 38);
            cairo_line_to(cr, 34, 38);
            cairo_line_to(cr, 34, -6);
            cairo_line_to(cr, 16, -6);
            cairo_stroke(cr);
            break;
        case Picto::Reset:
            // An open circle of about 1.8 pi with a triangular arrowhead near its gap;
            // fill_preserve then stroke rounds the arrowhead corners through the round join.
            cairo_arc(cr, 0, 4, 30, -M_PI * 0.35, M_PI * 1.45);
            cairo_stroke(cr);
            cairo_move_to(cr, 14, -38);
            cairo_line_to(cr, 24, -20);
            cairo_line_to(cr, 4, -16);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        case Picto::Back:
            // Back, Check and Cross use thicker lines (12 or 13) than the default 9.
            cairo_set_line_width(cr, 12);
            cairo_move_to(cr, 10, -30);
            cairo_line_to(cr, -22, 0);
            cairo_line_to(cr, 10, 30);
            cairo_stroke(cr);
            break;
        case Picto::Check:
            cairo_set_line_width(cr, 13);
            cairo_move_to(cr, -30, 0);
            cairo_line_to(cr, -8, 22);
            cairo_line_to(cr, 32, -22);
            cairo_stroke(cr);
            break;
        case Picto::Cross:
            cairo_set_line_width(cr, 13);
            cairo_move_to(cr, -24, -24);
            cairo_line_to(cr, 24, 24);
            cairo_move_to(cr, 24, -24);
            cairo_line_to(cr, -24, 24);
            cairo_stroke(cr);
            break;
        case Picto::Tv:
            roundRect(cr, -40, -26, 80, 56, 10);
            cairo_stroke(cr);
            cairo_move_to(cr, -14, -44);
            cairo_line_to(cr, 0, -28);
            cairo_line_to(cr, 14, -44);
            cairo_stroke(cr);
            cairo_move_to(cr, -8, -10);
            cairo_line_to(cr, 14, 2);
            cairo_line_to(cr, -8, 14);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Picto::Gift:
            roundRect(cr, -36, -12, 72, 50, 6);
            cairo_fill(cr);
            roundRect(cr, -42, -26, 84, 18, 5);
            cairo_fill(cr);
            // Clears a 12-unit band down the middle of both box and lid, leaving a transparent
            // ribbon gap; OVER is restored before the two bow loops, one for each sign of d.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_rectangle(cr, -6, -26, 12, 64);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_line_width(cr, 7);
            for (double d : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, -28);
                cairo_curve_to(cr, d * 8, -50, d * 30, -44, d * 4, -28);
            }
            cairo_stroke(cr);
            break;
        case Picto::Chat:
            // The front bubble and its tail are in full colour; the second bubble, at 75% alpha,
            // is drawn after so it overlaps them.
            ellipsePath(cr, -10, -8, 32, 24);
            cairo_fill(cr);
            cairo_move_to(cr, -30, 8);
            cairo_line_to(cr, -36, 26);
            cairo_line_to(cr, -14, 14);
            cairo_fill(cr);
            ellipsePath(cr, 18, 14, 26, 20);
            setColour(cr, c, 0.75);
            cairo_fill(cr);
            break;
        case Picto::Ring:
            // Six petals 60 degrees apart, each stroked in its own rotated frame, surround a
            // filled centre of radius 10.
            for (int i = 0; i < 6; ++i) {
                Saved t(cr);
                cairo_rotate(cr, i * M_PI / 3);
                cairo_move_to(cr, 0, -38);
                cairo_curve_to(cr, 24, -30, 30, -10, 18, 0);
                cairo_set_line_width(cr, 8);
                cairo_stroke(cr);
            }
            cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Picto::Globe:
            cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
            cairo_stroke(cr);
            ellipsePath(cr, 0, 0, 14, 36);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            cairo_move_to(cr, -36, 0);
            cairo_line_to(cr, 36, 0);
            cairo_stroke(cr);
            break;
        case Picto::Plane:
            cairo_move_to(cr, -40, -4);
            cairo_line_to(cr, 40, -30);
            cairo_line_to(cr, 14, 36);
            cairo_line_to(cr, 2, 12);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Picto::People:
            cairo_arc(cr, -14, -16, 14, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, -14, 30, 26, M_PI, 2 * M_PI);
            cairo_fill(cr);
            // The second, smaller figure is drawn at 75% alpha.
            setColour(cr, c, 0.75);
            cairo_arc(cr, 20, -10, 12, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, 20, 32, 22, M_PI, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Picto::Photo:
            roundRect(cr, -38, -30, 76, 60, 8);
            cairo_stroke(cr);
            cairo_move_to(cr, 0, -16);
            cairo_line_to(cr, 0, 14);
            cairo_move_to(cr, -14, 0);
            cairo_line_to(cr, 0, 16);
            cairo_line_to(cr, 14, 0);
            cairo_stroke(cr);
            break;
        // Coin and Star delegate to the shared drawers, with radii 38 and 40 in box units.
        case Picto::Coin: coin(cr, 0, 0, 38); break;
        case Picto::Lock:
            roundRect(cr, -30, -6, 60, 46, 8);
            cairo_fill(cr);
            // The shackle arc runs over the body and down the right side; a separate move draws
            // the short left leg, so no line joins the two sides.
            cairo_arc(cr, 0, -8, 20, M_PI, 2 * M_PI);
            cairo_line_to(cr, 20, -6);
            cairo_move_to(cr, -20, -6);
            cairo_line_to(cr, -20, -8);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            break;
        case Picto::More:
            // A 2 by 2 grid of 26-unit rounded squares centred at plus or minus 16.
            for (double x : {-16.0, 16.0})
                for (double y : {-16.0, 16.0}) {
                    roundRect(cr, x - 13, y - 13, 26, 26, 7);
                    cairo_fill(cr);
                }
            break;
        case Picto::Star: goldStar(cr, 0, 0, 40); break;
    }
}

Surface pillButton(const std::string& label, int w, int h, Candy c, bool withPicto, Picto p, double textSize) {
    Surface s = newSurface(w, h + 6);
    Ctx cr(s);
    // The surface is 6 px taller than h; the panel is inset 2 px with a corner radius of half its
    // height, so the ends are full semicircles. The text size defaults to 0.4h when textSize is 0
    // or less.
    glossyPanel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, c.top, c.bottom, c.rim, 3);
    TextLook t;
    t.size = textSize > 0 ? textSize : h * 0.4;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 2.5;
    t.outlineColour = darken(c.rim, 0.1);
    double tw, th;
    measureText(label, t, tw, th);
    double pictoW = withPicto ? h * 0.6 : 0;
    // The label and optional pictogram (0.6h wide, 8 px gap) are centred as one group: for w 200,
    // h 60 and a label 80 wide, total is 124, x starts at 38, the pictogram centre is at 56 and
    // the label starts at 82.
    double total = tw + (withPicto ? pictoW + 8 : 0);
    double x = (w - total) / 2;
    if (withPicto) {
        pictogram(cr, p, x + pictoW / 2, h / 2.0, pictoW, 0xffffff);
        x += pictoW + 8;
    }
    t.align = Align::Left;
    // Left-aligned at the computed x with a box width of 0; the -1 lifts the text one pixel above
    // exact vertical centring.
    drawText(cr, label, x, (h - th) / 2.0 - 1, 0, t);
    return s;
}

Surface roundButton(Picto p, int d, Candy c, const std::string& caption, int captionW) {
    // The width is the larger of d+8 and captionW, so a wide caption is not cut, and a caption
    // adds 0.3d+4 px of height: for d 100 with a caption the surface is 108 by 142 and the button
    // centre is at y 53.
    int w = std::max(d + 8, captionW);
    int capH = caption.empty() ? 0 : static_cast<int>(d * 0.3) + 4;
    Surface s = newSurface(w, d + 8 + capH);
    Ctx cr(s);
    double cx = w / 2.0, cy = d / 2.0 + 3;
    // shadow
    ellipsePath(cr, cx, cy + 4, d / 2.0 - 1, d / 2.0 - 1);
    setColour(cr, 0x000000, 0.18);
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, d / 2.0 - 2, d / 2.0 - 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - d / 2.0, 0, cy + d / 2.0);
    addStop(g, 0, c.top);
    addStop(g, 1, c.bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, 0xffffff);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, d / 2.0 - 1, d / 2.0 - 1);
    setColour(cr, c.rim, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // gloss
    ellipsePath(cr, cx, cy - d * 0.2, d * 0.34, d * 0.2);
    setColour(cr, 0xffffff, 0.35);
    cairo_fill(cr);
    pictogram(cr, p, cx, cy + 1, d * 0.55, 0xffffff);
    if (!caption.empty()) {
        TextLook t;
        t.size = d * 0.24;
        t.bold = true;
        t.colour = 0xffffff;
        t.outline = 3;
        t.outlineColour = darken(c.rim, 0.15);
        // The caption is 0.24d in size and is boxed across the full surface width, starting 2 px
        // below the button diameter.
        drawText(cr, caption, 0, d + 2, w, t);
    }
    return s;
}

Surface pressed(const Surface& up) {
    Surface s = newSurface(up.w, up.h);
    Ctx cr(s);
    // The copy has the same size and is shifted 2 px down, so the original's bottom 2 rows fall
    // off the surface.
    cairo_translate(cr, 0, 2);
    cairo_set_source_surface(cr, up.get(), 0, 0);
    cairo_paint(cr);
    // darken what is there
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColour(cr, 0x3a1030, 0.18);
    cairo_paint(cr);
    return s;
}

Surface ribbon(const std::string& title, int w, int h, Candy c) {
    Surface s = newSurface(w, h + 8);
    Ctx cr(s);
    // The surface is h+8 tall and each tail 0.45h wide; for h 58 the tail is 26.1 and the panel
    // spans x 26.1 to w-26.1.
    double tail = h * 0.45;
    for (double d : {-1.0, 1.0}) {  // the folded tails
        double x = d < 0 ? 0 : w;
        cairo_move_to(cr, x, 10);
        // Each tail polygon reaches from the outer edge to tail+14 px inwards between y 10 and
        // h+4. A V notch has its tip 0.6*tail in from the outer edge at mid height. The tails are
        // filled before the panel, so their inner 14 px lie under it.
        cairo_line_to(cr, x - d * (tail + 14), 10);
        cairo_line_to(cr, x - d * (tail + 14), h + 4);
        cairo_line_to(cr, x, h + 4);
        cairo_line_to(cr, x - d * tail * 0.6, h / 2.0 + 7);
        cairo_close_path(cr);
        setColour(cr, darken(c.bottom, 0.15));
        cairo_fill(cr);
    }
    glossyPanel(cr, tail, 0, w - 2 * tail, h, 10, c.top, c.bottom, c.rim, 3, false);
    TextLook t;
    t.size = h * 0.5;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 3;
    t.outlineColour = darken(c.rim, 0.1);
    double tw, th;
    measureText(title, t, tw, th);
    // The text is centred over the full surface width, not just the panel, at half the ribbon
    // height in size.
    drawText(cr, title, 0, (h - th) / 2.0, w, t);
    return s;
}

Surface panel(int w, int h, const std::string& title) {
    // A title reserves a 30 px band above the panel for the ribbon; the surface is h+top+8 tall to
    // hold the shadow drawn 8 px below the panel top and inset 4 px.
    int top = title.empty() ? 0 : 30;
    Surface s = newSurface(w, h + top + 8);
    Ctx cr(s);
    // shadow
    roundRect(cr, 4, top + 8, w - 8, h, 30);
    setColour(cr, 0x4a1a3a, 0.25);
    cairo_fill(cr);
    roundRect(cr, 2, top + 2, w - 4, h - 4, 30);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + h);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, 0xfff0f5);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, kPink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // a stitched inner border
    roundRect(cr, 14, top + 14, w - 28, h - 28, 22);
    std::vector<double> dash = {8, 6};
    // Dashes of 8 on and 6 off make the stitching; the dash is reset afterwards so later strokes
    // are solid.
    cairo_set_dash(cr, dash.data(), 2, 0);
    setColour(cr, 0xffb3cc);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // little hearts in the corners
    for (auto [x, y] : {std::pair{32.0, top + 32.0}, std::pair{w - 32.0, top + 32.0}}) {
        heartPath(cr, x, y, 14);
        setColour(cr, 0xffc2d6);
        cairo_fill(cr);
    }
    if (!title.empty()) {
        // The ribbon is at most 300 wide and at least 60 narrower than the panel, centred at y 0;
        // at 64 px tall it overlaps the panel's top edge, which starts at top+2 = 32.
        Surface r = ribbon(title, std::min(w - 60, 300), 56, kCandyPink);
        cairo_set_source_surface(cr, r.get(), (w - r.w) / 2.0, 0);
        cairo_paint(cr);
    }
    return s;
}

Surface coinPill(int w, int h) {
    Surface s = newSurface(w, h + 4);
    Ctx cr(s);
    // The pill starts at x h/2, so the coin, centred at h/2+2 with radius h/2-1, covers its left
    // end.
    roundRect(cr, h / 2.0, 4, w - h / 2.0 - 2, h - 6, (h - 6) / 2.0);
    setColour(cr, 0x6b2a4e, 0.55);
    cairo_fill_preserve(cr);
    setColour(cr, 0xffffff, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    coin(cr, h / 2.0 + 2, h / 2.0 + 1, h / 2.0 - 1);
    return s;
}

Surface priceTag(int w, int h) {
    Surface s = newSurface(w, h + 4);
    Ctx cr(s);
    // A full gold pill; the coin at its left has radius h/2-5, leaving the rest of the tag free.
    glossyPanel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, 0xfff4c2, 0xffd76a, 0xe0a21a, 2.5);
    coin(cr, h / 2.0 + 2, h / 2.0, h / 2.0 - 5);
    return s;
}

Surface ownedMark(int w, int h) {
    Surface s = newSurface(w, h + 4);
    Ctx cr(s);
    glossyPanel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, 0x9af0d6, kMintDeep, 0x218a70, 2.5);
    // The check sits at the left; the text goes in a box from 0.7h to the right edge, and th from
    // measureText centres it vertically.
    pictogram(cr, Picto::Check, h / 2.0 + 4, h / 2.0, h * 0.55, 0xffffff);
    TextLook t;
    t.size = h * 0.5;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 2;
    t.outlineColour = 0x1f7a62;
    double tw, th;
    measureText("已拥有", t, tw, th);
    drawText(cr, "已拥有", h * 0.7, (h - th) / 2.0, w - h * 0.7, t);
    return s;
}

Surface starRow(int lit, int total, double size, double gap) {
    // The width is total*size + (total-1)*gap plus a 3 px margin on each side; 3 stars of size 40
    // with gap 8 give 142 px.
    int w = static_cast<int>(total * size + (total - 1) * gap + 6);
    Surface s = newSurface(w, static_cast<int>(size + 6));
    Ctx cr(s);
    // Star i is gold when i < lit, so lit 0 leaves all unlit and any lit of total or more lights
    // them all.
    for (int i = 0; i < total; ++i) goldStar(cr, 3 + size / 2 + i * (size + gap), 3 + size / 2, size / 2, i < lit);
    return s;
}

Surface stamp(const std::string& word, int w, int h, uint32_t colour) {
    Surface s = newSurface(w, h);
    Ctx cr(s);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.18);
    // Drawn about the centre after a -0.18 rad rotation, the box is 80% of w by 62% of h, with a 4
    // px outer border and a 1.5 px inner one 6 px inside it.
    double rw = w * 0.8, rh = h * 0.62;
    roundRect(cr, -rw / 2, -rh / 2, rw, rh, 10);
    setColour(cr, 0xffffff, 0.75);
    cairo_fill_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, -rw / 2 + 6, -rh / 2 + 6, rw - 12, rh - 12, 6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextLook t;
    t.size = rh * 0.5;
    t.bold = true;
    t.colour = colour;
    double tw, th;
    measureText(word, t, tw, th);
    // The word is half the box height in size and centred across the box width.
    drawText(cr, word, -rw / 2, -th / 2, rw, t);
    return s;
}

std::vector<rt::lib::ShapeCommand> dimShape(double alpha) {
    using rt::lib::ShapeCommand;
    // Returns fill commands rather than a bitmap: one rectangle of fixed size 640 by 1136 from the
    // origin, at the alpha given.
    return {ShapeCommand::beginFill(0x1a0a18, alpha), ShapeCommand::drawRect(0, 0, 640, 1136), ShapeCommand::endFill()};
}

Surface glowRing(int w, int h, uint32_t colour) {
    Surface s = newSurface(w, h);
    Ctx cr(s);
    // r is half the smaller side, and the scale stretches the circle into an ellipse filling w by
    // h; for w 200, h 100, r is 50 and x is doubled.
    double r = std::min(w, h) / 2.0;
    Saved sv(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / (2 * r), h / (2 * r));
    // The ramp runs from 0.55r to r: transparent at 0.55r, peaking at alpha 0.85 near 0.71r (0.55r
    // + 0.35*0.45r) and transparent again at r. Inside 0.55r the gradient pads with its first
    // stop, so the centre stays clear.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, r * 0.55, 0, 0, r);
    addStop(g, 0, colour, 0.0);
    addStop(g, 0.35, colour, 0.85);
    addStop(g, 1, colour, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return s;
}

}  // namespace artgen::ui
