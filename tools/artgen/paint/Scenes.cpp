/*
 * Paints the eight background scenes, each a fixed sequence of cairo fills in a 640-wide design
 * space drawn back to front, so later shapes cover earlier ones and call order is the layering.
 * paintScene scales the context to the requested width, converts the height into design units,
 * runs the scene chosen by its 1-based index and then lays the floor shadow on top. Random
 * placement comes from the small linear congruential Rng, seeded with constants, so every run
 * gives the same picture. Within a scene the draws are taken in sequence, so any extra draw shifts
 * every later position.
 */
#include "paint/Scenes.h"

#include <cmath>

namespace artgen {

namespace {

// A tiny deterministic generator so the scenes are the same at every build.
struct Rng {
    // Generator state; the caller's seed fixes the whole sequence that next() walks through.
    uint32_t s;
    double next() {
        // Linear congruential step; uint32_t arithmetic wraps modulo 2^32. From s = 7 the step
        // gives 7 × 1664525 + 1013904223 = 1025555898, which stays below 2^32.
        s = s * 1664525u + 1013904223u;
        // Keeps the top 24 of 32 bits and divides by 2^24, giving a value in [0, 1). For
        // 1025555898 that is 4006077 / 16777216, about 0.239.
        return (s >> 8) / double(1 << 24);
    }
    // Maps one next() draw linearly onto [a, b).
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Fills the band y0..y1, from x0 to x0 + w, with a top-to-bottom gradient whose stop offsets run
// from 0 at y0 to 1 at y1. A band from 700 to 960 with a stop at 0.5 changes colour at y 830.
void vertical(cairo_t* cr, double y0, double y1, std::initializer_list<std::pair<double, uint32_t>> stops, double x0 = 0,
              double w = 640) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto [o, c] : stops) addStop(g, o, c);
    cairo_rectangle(cr, x0, y0, w, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha = 0.95) {
    Saved sv(cr);
    // Five overlapping circles scaled by s. Each starts its own sub-path and all are filled in one
    // call, so the overlaps take the colour once instead of stacking alpha.
    for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 1.0}, {0.9, 0.25, 0.75}, {-0.9, 0.3, 0.7}, {0.4, -0.35, 0.7},
                             {-0.45, -0.2, 0.6}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + dx * s, y + dy * s, r * s, 0, 2 * M_PI);
    }
    setColour(cr, 0xffffff, alpha);
    cairo_fill(cr);
}

void flower(cairo_t* cr, double x, double y, double r, uint32_t c) {
    // Five petals 72 degrees apart, centred 0.6 r from the middle with radius 0.5 r. For r = 7
    // each petal sits 4.2 out with radius 3.5, so neighbours overlap; one fill covers them all.
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        ellipsePath(cr, x + r * 0.6 * std::cos(a), y + r * 0.6 * std::sin(a), r * 0.5, r * 0.5);
    }
    setColour(cr, c);
    cairo_fill(cr);
    // The centre disc is filled after the petals so it sits on top of them.
    ellipsePath(cr, x, y, r * 0.3, r * 0.3);
    setColour(cr, 0xffe06a);
    cairo_fill(cr);
}

void floorShadowSpot(cairo_t* cr, double w) {
    // a soft spot where the model stands, so she looks grounded
    Saved s(cr);
    // Centred on the design frame at y 842, the same line the bedroom rug uses.
    cairo_translate(cr, w / 2, 842);
    // Squashing y by 0.22 turns the radius-150 glow into an ellipse reaching 150 sideways but only
    // about 33 up and down.
    cairo_scale(cr, 1, 0.22);
    softGlow(cr, 0, 0, 150, 0x000000, 0.18);
}

// Each sparkle takes five draws from the caller's generator, so the scene's later random positions
// depend on n.
void sparkles(cairo_t* cr, Rng& r, int n, double w, double y0, double y1, uint32_t c, double size) {
    for (int i = 0; i < n; ++i) sparkle(cr, r.range(0, w), r.range(y0, y1), r.range(size * 0.4, size), c, r.range(0.4, 0.9));
}

// ---------------------------------------------------------------- scenes

void bedroom(cairo_t* cr, int w, int h) {
    // Wall gradient down to y 700, the line where the floor band starts.
    vertical(cr, 0, 700, {{0, 0xffe3ee}, {1, 0xffd0e1}}, 0, w);
    // striped wallpaper with tiny hearts
    for (double x = 0; x < w; x += 48) {
        // Stripes every 48 px, each 22 wide, in translucent white over the gradient.
        cairo_rectangle(cr, x, 0, 22, 700);
        setColour(cr, 0xffffff, 0.35);
        cairo_fill(cr);
        for (double y = 40; y < 680; y += 80) {
            // Hearts sit in the plain gap 35 px right of each stripe's start, and every other
            // column drops 40 px. Column 0 (x 0) uses y 40, 120, ...; column 1 (x 48) uses 80,
            // 160, ...
            heartPath(cr, x + 35, y + (int(x / 48) % 2) * 40, 10);
            setColour(cr, 0xff9cbf, 0.5);
            cairo_fill(cr);
        }
    }
    // window with curtains
    roundRect(cr, 190, 90, 260, 300, 130);
    // The outer white rounded rectangle is the window frame; the inset one holds the sky gradient.
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    roundRect(cr, 202, 102, 236, 276, 118);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 102, 0, 378);
    addStop(g, 0, 0x8fd2ff);
    addStop(g, 1, 0xdff3ff);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Clouds go on before the glazing bars so the bars cross them.
    cloud(cr, 270, 200, 22);
    cloud(cr, 380, 270, 16);
    setColour(cr, 0xffffff);
    // A vertical and a horizontal bar filled together; 316 plus half of 8 puts the vertical one on
    // the centre line x 320.
    cairo_rectangle(cr, 316, 102, 8, 276);
    cairo_rectangle(cr, 202, 250, 236, 8);
    cairo_fill(cr);
    // d mirrors the curtain: every x offset is multiplied by d, so the left curtain (x 160) and
    // the right one (x 480) are reflections about x 320.
    for (double d : {-1.0, 1.0}) {
        double x = d < 0 ? 160 : 480;
        cairo_move_to(cr, x - d * 10, 70);
        cairo_curve_to(cr, x + d * 80, 120, x + d * 20, 300, x + d * 60, 420);
        cairo_line_to(cr, x - d * 40, 420);
        cairo_curve_to(cr, x - d * 30, 300, x - d * 50, 150, x - d * 40, 70);
        cairo_close_path(cr);
        setColour(cr, 0xf77fa9);
        // fill_preserve keeps the path so the same outline can be stroked in a darker shade.
        cairo_fill_preserve(cr);
        setColour(cr, 0xd9557f);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The rod is drawn after the curtains so it covers their tops at y 70.
    roundRect(cr, 130, 60, 380, 18, 9);
    setColour(cr, 0xc98a5c);
    cairo_fill(cr);
    // picture frames
    for (auto [x, y, c] : {std::tuple{56.0, 160.0, 0xb58cf2u}, {540.0, 150.0, 0x6ec3f5u}}) {
        // Each frame is a white mount, a tinted inset 7 px in, and a heart centred on the inset.
        roundRect(cr, x, y, 60, 76, 6);
        setColour(cr, 0xffffff);
        cairo_fill(cr);
        roundRect(cr, x + 7, y + 7, 46, 62, 4);
        setColour(cr, c, 0.7);
        cairo_fill(cr);
        heartPath(cr, x + 30, y + 38, 20);
        setColour(cr, 0xffffff, 0.8);
        cairo_fill(cr);
    }
    // floor
    vertical(cr, 700, h, {{0, 0xe2b48c}, {1, 0xc98e62}}, 0, w);
    // All plank lines are gathered into one path and stroked once after the loop.
    setColour(cr, 0xb07a50, 0.5);
    cairo_set_line_width(cr, 2);
    for (double y = 720; y < h; y += 34) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    // A white strip from 690 to 704 covers the line where the wall and floor gradients meet at
    // 700.
    cairo_rectangle(cr, 0, 690, w, 14);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    // round rug
    ellipsePath(cr, w / 2.0, 842, 250, 70);
    setColour(cr, 0xffb6cf);
    cairo_fill(cr);
    // The inner ellipse is 30 narrower and 14 flatter than the outer one, leaving a border. Both
    // are centred on y 842, where the floor shadow is also laid.
    ellipsePath(cr, w / 2.0, 842, 220, 56);
    setColour(cr, 0xffd6e4);
    cairo_fill(cr);
    // plant and lamp
    roundRect(cr, 40, 600, 60, 100, 10);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    // Seven leaves fan around straight up, with angles stepping 0.35 rad from -π/2 − 1.05 to -π/2
    // + 1.05. For i = 3 the leaf sits directly above the pot at (70, 520).
    for (int i = 0; i < 7; ++i) {
        double a = -M_PI / 2 + (i - 3) * 0.35;
        ellipsePath(cr, 70 + 40 * std::cos(a), 560 + 40 * std::sin(a), 18, 30);
    }
    setColour(cr, 0x7cc46e);
    cairo_fill(cr);
    // The lamp shade is a trapezoid 40 wide at the top and 70 at the bottom. The pole is centred
    // on x 580, where the glow is also centred.
    cairo_move_to(cr, 560, 500);
    cairo_line_to(cr, 600, 500);
    cairo_line_to(cr, 615, 560);
    cairo_line_to(cr, 545, 560);
    cairo_close_path(cr);
    setColour(cr, 0xfff0a8);
    cairo_fill(cr);
    cairo_rectangle(cr, 577, 560, 6, 130);
    setColour(cr, 0xc98a5c);
    cairo_fill(cr);
    softGlow(cr, 580, 540, 90, 0xfff3b0, 0.35);
}

void garden(cairo_t* cr, int w, int h) {
    vertical(cr, 0, 640, {{0, 0x7cc8ff}, {1, 0xd9f1ff}}, 0, w);
    // Glow first, then the sun disc on the same centre, so the disc stays crisp over it.
    softGlow(cr, 520, 110, 120, 0xfff6c0, 0.9);
    ellipsePath(cr, 520, 110, 44, 44);
    setColour(cr, 0xfff1a0);
    cairo_fill(cr);
    cloud(cr, 120, 130, 36);
    cloud(cr, 360, 210, 26);
    // distant hills
    cairo_move_to(cr, 0, 560);
    // The hills run down to 700, but the lawn gradient from 640, painted later, covers their lower
    // part.
    cairo_curve_to(cr, 160, 470, 300, 520, 420, 500);
    cairo_curve_to(cr, 520, 480, 600, 520, w, 500);
    cairo_line_to(cr, w, 700);
    cairo_line_to(cr, 0, 700);
    cairo_close_path(cr);
    setColour(cr, 0xa8dc8a);
    cairo_fill(cr);
    // trees
    for (auto [x, s] : {std::pair{70.0, 1.0}, {580.0, 1.15}}) {
        // s scales the trunk width and the canopy offsets and radii; canopy circles are placed
        // around y 450.
        cairo_rectangle(cr, x - 10 * s, 480, 20 * s, 160);
        setColour(cr, 0x9a6a44);
        cairo_fill(cr);
        for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 70.0}, {-45.0, 40.0, 50.0}, {45.0, 40.0, 50.0}, {0.0, -50.0, 50.0}}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + dx * s, 450 + dy * s, r * s, 0, 2 * M_PI);
        }
        setColour(cr, 0x5fb35a);
        cairo_fill(cr);
        // Seeding from the tree's x gives each tree its own fixed blossom pattern, apart from the
        // path flowers' generator.
        Rng rr{static_cast<uint32_t>(x)};
        for (int i = 0; i < 8; ++i) flower(cr, x + rr.range(-70, 70) * s, 440 + rr.range(-60, 60) * s, 7, 0xffb3cc);
    }
    // lawn and hedge
    vertical(cr, 640, h, {{0, 0x8fd46a}, {1, 0x5faf48}}, 0, w);
    // Hedge circles of radius 38 every 56 px from -20 to beyond w + 40, so both ends run off the
    // frame and the tops reach y 612.
    for (double x = -20; x < w + 40; x += 56) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 650, 38, 0, 2 * M_PI);
    }
    setColour(cr, 0x4e9f45);
    cairo_fill(cr);
    // white fence
    for (double x = 8; x < w; x += 40) {
        // Each picket is a closed pentagon pointed at y 600. All are filled in one call, then the
        // two rails are added.
        cairo_move_to(cr, x, 700);
        cairo_line_to(cr, x, 612);
        cairo_line_to(cr, x + 12, 600);
        cairo_line_to(cr, x + 24, 612);
        cairo_line_to(cr, x + 24, 700);
        cairo_close_path(cr);
    }
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 630, w, 10);
    cairo_rectangle(cr, 0, 672, w, 10);
    cairo_fill(cr);
    // stone path
    cairo_move_to(cr, 260, 700);
    // The path is 120 wide at y 700 and widens to 400 at the bottom.
    cairo_line_to(cr, 380, 700);
    cairo_line_to(cr, 520, h);
    cairo_line_to(cr, 120, h);
    cairo_close_path(cr);
    setColour(cr, 0xf0e2c8);
    cairo_fill(cr);
    // Fixed seed, so the seventy flowers land in the same places every run.
    Rng r{7};
    for (int i = 0; i < 70; ++i) {
        double y = r.range(700, h);
        // spread grows with y so the flowers keep to both sides of the widening path. At y 800 it
        // is 135, putting a left-side flower between 320 − 135 − 200 = −15 and 320 − 135 − 10 =
        // 175.
        double spread = 60 + (y - 700) * 0.75;
        // A coin flip picks the side, and the colour cycles through four values by i % 4.
        flower(cr, r.next() < 0.5 ? 320 - spread - r.range(10, 200) : 320 + spread + r.range(10, 200), y, r.range(6, 11),
               std::initializer_list<uint32_t>{0xff8fb3, 0xffffff, 0xffd34f, 0xb58cf2}.begin()[i % 4]);
    }
    // butterflies
    for (auto [x, y] : {std::pair{200.0, 380.0}, {460.0, 300.0}}) {
        // Two wing ellipses 18 px apart, filled together.
        for (double d : {-1.0, 1.0}) ellipsePath(cr, x + d * 9, y, 9, 12);
        setColour(cr, 0xffb3cc, 0.9);
        cairo_fill(cr);
    }
}

void street(cairo_t* cr, int w, int h) {
    // Three-stop sky gradient down to 620, where the building bottoms end.
    vertical(cr, 0, 620, {{0, 0xffb88c}, {0.6, 0xffd6b0}, {1, 0xffe9d0}}, 0, w);
    // far buildings
    Rng r{11};
    // Buildings are 66 wide every 70 px starting at -10, so a 4 px gap separates them and the
    // first is cut by the left edge.
    for (double x = -10; x < w; x += 70) {
        // Top drawn from 180..320; the building fills from there down to 620.
        double top = r.range(180, 320);
        cairo_rectangle(cr, x, top, 66, 620 - top);
        // A further draw blends between two wall colours.
        setColour(cr, mix(0xd9a0b0, 0xb0a0d0, r.next()), 0.8);
        cairo_fill(cr);
        for (double y = top + 16; y < 600; y += 30)
            for (double wx = x + 10; wx < x + 60; wx += 18) {
                cairo_rectangle(cr, wx, y, 9, 14);
                // Each window takes a coin flip for bright or dim. The window count depends on the
                // random tops, so it decides which draws later buildings receive.
                setColour(cr, 0xfff3c4, r.next() < 0.5 ? 0.9 : 0.35);
                cairo_fill(cr);
            }
    }
    // shop fronts
    struct Shop {
        double x, w;
        uint32_t wall, awning;
        const char* sign;
    };
    // Three shops 210 wide at 0, 215 and 430 leave 5 px gaps and end exactly at 640.
    for (const Shop& s : {Shop{0, 210, 0xfff1e6, 0xff7aa8, "甜品"}, Shop{215, 210, 0xe9f6ff, 0x6ec3f5, "时装"},
                          Shop{430, 210, 0xf3ecff, 0xb58cf2, "花店"}}) {
        // The wall runs from 380 to 710, 10 px into the pavement band drawn later from 700.
        cairo_rectangle(cr, s.x, 380, s.w, 330);
        setColour(cr, s.wall);
        cairo_fill(cr);
        roundRect(cr, s.x + 20, 480, s.w - 40, 170, 8);
        setColour(cr, 0xbfe6ff, 0.9);
        cairo_fill(cr);
        setColour(cr, 0xffffff, 0.5);
        cairo_set_line_width(cr, 10);
        // A single thick translucent diagonal stroke gives the glare on the glass.
        cairo_move_to(cr, s.x + 50, 490);
        cairo_line_to(cr, s.x + 20, 560);
        cairo_stroke(cr);
        for (int i = 0; i < 7; ++i) {  // scalloped awning
            // Seven equal stripes across the shop; for w 210 each is 30 wide, alternating awning
            // colour and white, starting with the awning colour.
            double x0 = s.x + i * s.w / 7.0;
            cairo_rectangle(cr, x0, 420, s.w / 7.0, 40);
            setColour(cr, i % 2 ? 0xffffff : s.awning);
            cairo_fill(cr);
            // The half-disc below the stripe forms the scallop; angles 0 to π go downward because
            // y grows down. The earlier fill cleared the path, so the arc starts without a joining
            // line.
            cairo_arc(cr, x0 + s.w / 14.0, 460, s.w / 14.0, 0, M_PI);
            cairo_fill(cr);
        }
        // A 100-wide plaque is centred on the shop, and the sign text is laid into the same 100 px
        // span.
        roundRect(cr, s.x + s.w / 2 - 50, 386, 100, 30, 8);
        setColour(cr, 0xffffff);
        cairo_fill(cr);
        TextLook t;
        t.size = 20;
        t.bold = true;
        // A darker shade of the awning colour ties the sign to its shop.
        t.colour = darken(s.awning, 0.2);
        drawText(cr, s.sign, s.x + s.w / 2 - 50, 388, 100, t);
    }
    // pavement
    vertical(cr, 700, h, {{0, 0xe8dcd4}, {1, 0xd2c2b6}}, 0, w);
    // Horizontal joints every 50 px from 730 and slanted joints every 80 px, each drifting 30 px
    // left to the bottom, are stroked together.
    setColour(cr, 0xbfae9f, 0.6);
    cairo_set_line_width(cr, 2);
    for (double y = 730; y < h; y += 50) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    for (double x = 0; x < w; x += 80) {
        cairo_move_to(cr, x, 700);
        cairo_line_to(cr, x - 30, h);
    }
    cairo_stroke(cr);
    // street lamp
    cairo_rectangle(cr, 596, 330, 8, 380);
    // The pole is centred on x 600 under the lamp; the glow comes last so it spreads over both.
    setColour(cr, 0x4a4a5a);
    cairo_fill(cr);
    ellipsePath(cr, 600, 320, 18, 24);
    setColour(cr, 0xfff1a8);
    cairo_fill(cr);
    softGlow(cr, 600, 320, 70, 0xfff1a8, 0.5);
}

void beach(cairo_t* cr, int w, int h) {
    // Sky to 520; the sea band from 500 overlaps it by 20, so no gap shows between them.
    vertical(cr, 0, 520, {{0, 0x52b6ff}, {1, 0xc8ecff}}, 0, w);
    softGlow(cr, 140, 130, 130, 0xfff6c0, 0.9);
    ellipsePath(cr, 140, 130, 48, 48);
    setColour(cr, 0xfff3a6);
    cairo_fill(cr);
    cloud(cr, 430, 150, 30);
    cloud(cr, 560, 240, 20);
    // sea
    vertical(cr, 500, 700, {{0, 0x2f9fe0}, {1, 0x7fd8e8}}, 0, w);
    setColour(cr, 0xffffff, 0.55);
    cairo_set_line_width(cr, 3);
    Rng r{5};
    // Twenty-six short wave arcs, each 30 wide. Each move_to opens a new sub-path, and one stroke
    // draws them all.
    for (int i = 0; i < 26; ++i) {
        double x = r.range(0, w), y = r.range(520, 690);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 5, x + 20, y - 5, x + 30, y);
    }
    cairo_stroke(cr);
    // sailing boat
    cairo_move_to(cr, 470, 470);
    // Sail triangle first, then the hull below it.
    cairo_line_to(cr, 470, 410);
    cairo_line_to(cr, 505, 468);
    cairo_close_path(cr);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    cairo_move_to(cr, 450, 475);
    cairo_line_to(cr, 515, 475);
    cairo_line_to(cr, 505, 488);
    cairo_line_to(cr, 460, 488);
    cairo_close_path(cr);
    setColour(cr, 0xff7a6b);
    cairo_fill(cr);
    // sand with foam edge
    cairo_move_to(cr, 0, 700);
    // The sand edge is sampled every 40 px as y = 690 + 10 sin(x / 40): 690 at x 0 and about 698.4
    // at x 40. The condition x <= w includes the right edge.
    for (double x = 0; x <= w; x += 40) cairo_line_to(cr, x, 690 + 10 * std::sin(x / 40.0));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 690, 0, h);
    addStop(g, 0, 0xfff0c8);
    addStop(g, 1, 0xf2d49a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // palm tree
    cairo_move_to(cr, 60, 720);
    // Trunk outline: the left edge curves from (60, 720) up to (90, 300), and the right edge comes
    // back from (104, 306) to (86, 720).
    cairo_curve_to(cr, 70, 560, 40, 420, 90, 300);
    cairo_line_to(cr, 104, 306);
    cairo_curve_to(cr, 60, 430, 90, 560, 86, 720);
    cairo_close_path(cr);
    setColour(cr, 0xa8784c);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // Six fronds leave the crown at (97, 300) at angles -π, -4π/5, ..., 0. The +20 and +50
        // terms push the tips down so the fronds droop; each frond curves back to the crown and is
        // filled on its own.
        double a = -M_PI + i * M_PI / 5;
        cairo_move_to(cr, 97, 300);
        cairo_curve_to(cr, 97 + 60 * std::cos(a), 300 + 40 * std::sin(a) - 30, 97 + 110 * std::cos(a),
                       300 + 80 * std::sin(a) + 20, 97 + 120 * std::cos(a), 300 + 90 * std::sin(a) + 50);
        cairo_curve_to(cr, 97 + 90 * std::cos(a), 300 + 60 * std::sin(a) + 10, 97 + 40 * std::cos(a), 300 + 20 * std::sin(a),
                       97, 300);
        setColour(cr, 0x4fae5a);
        cairo_fill(cr);
    }
    // umbrella
    cairo_rectangle(cr, 536, 600, 6, 180);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    // Six 30-degree slices across angles π to 2π, the upper half of a radius-92 circle around
    // (539, 620), in alternating colours.
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 539, 560);
        // move_to sets each slice's apex at (539, 560), 60 above the arc centre. cairo_arc joins
        // that point to the arc start with a straight line, so the canopy rises to a point.
        cairo_arc(cr, 539, 620, 92, M_PI + i * M_PI / 6, M_PI + (i + 1) * M_PI / 6);
        cairo_close_path(cr);
        setColour(cr, i % 2 ? 0xffffff : 0xff7aa8);
        cairo_fill(cr);
    }
    // shells and a starfish
    starPath(cr, 150, 900, 18, 8);
    // The starfish and shell sit near y 880–900, in front of the floor line.
    setColour(cr, 0xff9a6e);
    cairo_fill(cr);
    ellipsePath(cr, 470, 880, 12, 9);
    setColour(cr, 0xffd6e0);
    cairo_fill(cr);
}

void night(cairo_t* cr, int w, int h) {
    // The gradient spans the whole height; later layers cover its lower part.
    vertical(cr, 0, h, {{0, 0x1b1740}, {0.6, 0x3b2a6e}, {1, 0x6a3a7a}}, 0, w);
    // One generator serves the stars, sparkles, skyline and bokeh in that order, so changing any
    // count moves everything drawn after it.
    Rng r{3};
    for (int i = 0; i < 90; ++i) {
        // Ninety stars in the top 560 px, each with its own alpha in 0.4..1.
        ellipsePath(cr, r.range(0, w), r.range(0, 560), 1.3, 1.3);
        setColour(cr, 0xffffff, r.range(0.4, 1));
        cairo_fill(cr);
    }
    sparkles(cr, r, 8, w, 20, 400, 0xfff3c4, 10);
    // crescent moon
    ellipsePath(cr, 500, 140, 52, 52);
    // The crescent is a full disc partly covered by a second disc offset 24 right and 16 up in a
    // dark sky colour; it is painted over, not cut out.
    setColour(cr, 0xfff3c4);
    cairo_fill(cr);
    ellipsePath(cr, 524, 124, 48, 48);
    setColour(cr, 0x221c4c);
    cairo_fill(cr);
    softGlow(cr, 490, 150, 120, 0xfff3c4, 0.15);
    // skyline
    for (double x = -10; x < w; x += 58) {
        // Buildings are 54 wide every 58 px with tops from 380..560, all reaching down to 760,
        // below the top of the terrace band at 740.
        double top = r.range(380, 560);
        cairo_rectangle(cr, x, top, 54, 760 - top);
        setColour(cr, 0x2a2050);
        cairo_fill(cr);
        // Window grid 14 px across and 24 down. Each window is lit with probability 0.45, and
        // unlit ones are not drawn.
        for (double y = top + 12; y < 740; y += 24)
            for (double wx = x + 8; wx < x + 48; wx += 14)
                if (r.next() < 0.45) {
                    cairo_rectangle(cr, wx, y, 7, 10);
                    setColour(cr, 0xffd97a, 0.85);
                    cairo_fill(cr);
                }
    }
    // terrace floor with bokeh lights
    vertical(cr, 740, h, {{0, 0x4a3a6a}, {1, 0x2c2248}}, 0, w);
    // Eighteen soft glows scattered over y 620..760 with radius 12..30.
    for (int i = 0; i < 18; ++i) softGlow(cr, r.range(0, w), r.range(620, 760), r.range(12, 30), 0xffc2e0, 0.45);
    setColour(cr, 0xffe6a8);
    cairo_set_line_width(cr, 1.5);
    // The string of lights runs from (0, 620) to (w, 620); by the cubic Bézier formula its
    // midpoint is (320, 665).
    cairo_move_to(cr, 0, 620);
    cairo_curve_to(cr, 200, 680, 440, 680, w, 620);
    cairo_stroke(cr);
    for (double x = 20; x < w; x += 40) {
        double t = x / w;
        // A parabola through the same ends and peak stands in for the Bézier, so the bulbs follow
        // the wire. The term 4 · 60 · t(1 − t) · 0.75 is 45 at t = 0.5, giving y 665; bulbs hang 6
        // lower, so x 320 gets a bulb at 671.
        double y = 620 + 4 * 60 * t * (1 - t) * 0.75;
        ellipsePath(cr, x, y + 6, 5, 7);
        setColour(cr, 0xfff0b0);
        cairo_fill(cr);
        softGlow(cr, x, y + 6, 16, 0xfff0b0, 0.5);
    }
}

void winter(cairo_t* cr, int w, int h) {
    vertical(cr, 0, 640, {{0, 0x9fd3f5}, {1, 0xeaf6ff}}, 0, w);
    // Snow field: a hill curve from y 520 at the left down to the bottom, filled over the sky.
    cairo_move_to(cr, 0, 520);
    cairo_curve_to(cr, 180, 430, 320, 470, 460, 450);
    cairo_curve_to(cr, 560, 440, 610, 480, w, 470);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    setColour(cr, 0xf4fbff);
    cairo_fill(cr);
    // pines
    Rng r{9};
    for (auto [x, s] : {std::pair{60.0, 1.2}, {150.0, 0.8}, {540.0, 1.3}, {610.0, 0.9}}) {
        // Smaller trees stand higher: s 1.3 puts the base at 640 and s 0.8 at 620.
        double base = 640 - 40 * (1.3 - s);
        for (int k = 0; k < 3; ++k) {
            // Three tiers stacked upward 55 s apart, each 15 s narrower per side. For s 1.2 and k
            // 0 the base is 636, y is 564, the apex is at 492 and the tier spans 84 either side at
            // y 600.
            double y = base - 60 * s - k * 55 * s;
            cairo_move_to(cr, x, y - 60 * s);
            cairo_line_to(cr, x + (70 - k * 15) * s, y + 30 * s);
            cairo_line_to(cr, x - (70 - k * 15) * s, y + 30 * s);
            cairo_close_path(cr);
            setColour(cr, 0x3f8f6a);
            cairo_fill(cr);
            // A white cap triangle from the same apex down 40 s covers the tip of each tier.
            cairo_move_to(cr, x, y - 60 * s);
            cairo_line_to(cr, x + 24 * s, y - 20 * s);
            cairo_line_to(cr, x - 24 * s, y - 20 * s);
            cairo_close_path(cr);
            setColour(cr, 0xffffff);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x - 8 * s, base + 10 * s, 16 * s, 30 * s);
        setColour(cr, 0x8a6040);
        cairo_fill(cr);
    }
    // snowman
    for (auto [y, rr] : {std::pair{760.0, 46.0}, {690.0, 34.0}, {638.0, 24.0}}) {
        // Balls are drawn from the bottom up so each smaller one overlaps the one below;
        // fill_preserve keeps the path for the outline.
        ellipsePath(cr, 560, y, rr, rr);
        setColour(cr, 0xffffff);
        cairo_fill_preserve(cr);
        setColour(cr, 0xc8d8e8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The nose triangle is left open; cairo_fill closes the path itself.
    cairo_move_to(cr, 560, 640);
    cairo_line_to(cr, 584, 646);
    cairo_line_to(cr, 560, 648);
    setColour(cr, 0xff8a3a);
    cairo_fill(cr);
    for (double x : {552.0, 568.0}) {
        ellipsePath(cr, x, 632, 3, 3);
        setColour(cr, 0x333344);
        cairo_fill(cr);
    }
    // Scarf placed between the head and the middle ball.
    roundRect(cr, 530, 656, 60, 12, 6);
    setColour(cr, 0xe84a5f);
    cairo_fill(cr);
    // snowflakes
    for (int i = 0; i < 70; ++i) {
        // The pines take nothing from r, so the seventy flakes are the first draws from seed 9.
        // They cover the whole height, over everything painted before.
        double x = r.range(0, w), y = r.range(0, h), s = r.range(2, 5);
        ellipsePath(cr, x, y, s, s);
        setColour(cr, 0xffffff, 0.85);
        cairo_fill(cr);
    }
}

void stage(cairo_t* cr, int w, int h) {
    vertical(cr, 0, h, {{0, 0x2a1030}, {1, 0x4a1a40}}, 0, w);
    // spotlights
    for (auto [x, a] : {std::pair{120.0, 0.22}, {320.0, 0.3}, {520.0, 0.22}}) {
        // Each beam is 40 wide at the top and 340 wide at y 860.
        cairo_move_to(cr, x - 20, 0);
        cairo_line_to(cr, x + 20, 0);
        // Beam bottoms are pulled toward the centre by the factor 0.3: for x 120 the bottom is
        // centred on 260 and spans 90 to 430.
        cairo_line_to(cr, 320 + (x - 320) * 0.3 + 170, 860);
        cairo_line_to(cr, 320 + (x - 320) * 0.3 - 170, 860);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 860);
        // Vertical fade from alpha a + 0.2 at the top to 0.02 at y 860.
        addStop(g, 0, 0xfff3c4, a + 0.2);
        addStop(g, 1, 0xfff3c4, 0.02);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // curtains
    for (double d : {-1.0, 1.0}) {
        // d = -1 builds the left curtain from x 0 and d = 1 the right one from w; multiplying the
        // offsets by d mirrors one shape.
        double x = d < 0 ? 0 : w;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x - d * 170, 0);
        cairo_curve_to(cr, x - d * 110, 240, x - d * 150, 520, x - d * 80, 760);
        cairo_line_to(cr, x, 760);
        cairo_close_path(cr);
        // The gradient runs across the curtain from the frame edge to its inner edge 170 in.
        cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x - d * 170, 0);
        addStop(g, 0, 0x8a1030);
        addStop(g, 0.5, 0xd02a55);
        addStop(g, 1, 0x9a1538);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    for (int i = 0; i < 12; ++i) {  // valance
        // Twelve half-discs of radius 34 every 56 px along the top edge, with centres from 28 to
        // 644; angles 0 to π hang them below y 0.
        cairo_arc(cr, i * 56 + 28, 0, 34, 0, M_PI);
        setColour(cr, 0xb01a44);
        cairo_fill(cr);
    }
    // runway
    cairo_move_to(cr, 250, 640);
    // The runway is 140 wide at y 640 and 480 wide at the bottom.
    cairo_line_to(cr, 390, 640);
    cairo_line_to(cr, 560, h);
    cairo_line_to(cr, 80, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 640, 0, h);
    addStop(g, 0, 0xfff0f6);
    addStop(g, 1, 0xffc2d8);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The runway lights use no random draws, so the audience glows start from seed 21.
    Rng r{21};
    // Twelve pairs of lights with t from 0 to 1. x = 320 ± (70 + 170 t) traces the runway edges
    // exactly: 250/390 at the top and 80/560 at the bottom. The glow radius grows from 10 to 18.
    for (int i = 0; i < 12; ++i) {  // runway lights
        double t = i / 11.0;
        for (double d : {-1.0, 1.0}) {
            double x = 320 + d * (70 + t * 170), y = 640 + t * (h - 640);
            softGlow(cr, x, y, 10 + t * 8, 0xfff3c4, 0.9);
        }
    }
    // Thirty audience glows below 760, then ten sparkles higher up, both from the same generator.
    for (int i = 0; i < 30; ++i) softGlow(cr, r.range(0, w), r.range(760, h), r.range(6, 14), 0xffd0e8, 0.4);
    sparkles(cr, r, 10, w, 60, 600, 0xffffff, 12);
}

void cafe(cairo_t* cr, int w, int h) {
    vertical(cr, 0, 700, {{0, 0xf6dcc4}, {1, 0xeec7a6}}, 0, w);
    // brick wall texture
    setColour(cr, 0xd9a98a, 0.45);
    // The colour is set once; each fill keeps the source, so every brick uses it.
    for (double y = 0; y < 700; y += 26)
        for (double x = (int(y / 26) % 2) * -30; x < w; x += 60) {
            // Rows are 26 high, with alternate rows shifted 30 left. Bricks of 56 by 22 inset 2
            // leave 4 px of mortar between them.
            roundRect(cr, x + 2, y + 2, 56, 22, 3);
            cairo_fill(cr);
        }
    // chalkboard menu
    roundRect(cr, 210, 110, 220, 170, 10);
    // A wooden frame shows 10 px around the board drawn next.
    setColour(cr, 0x8a5a3a);
    cairo_fill(cr);
    roundRect(cr, 220, 120, 200, 150, 6);
    setColour(cr, 0x33463d);
    cairo_fill(cr);
    TextLook t;
    t.size = 26;
    t.bold = true;
    t.colour = 0xfff8e0;
    drawText(cr, "今日甜点", 220, 132, 200, t);
    // The second text block reuses t and keeps its colour, with smaller, non-bold type.
    t.size = 18;
    t.bold = false;
    drawText(cr, "草莓蛋糕 · 抹茶拿铁\n焦糖布丁 · 水果茶", 220, 180, 200, t);
    // shelves with cups and jars
    for (double y : {350.0, 450.0}) {
        // A shelf plank on each side at each height; the jars stand on it, reaching up to y − 40.
        cairo_rectangle(cr, 20, y, 170, 10);
        cairo_rectangle(cr, 450, y, 170, 10);
        setColour(cr, 0x9a6a44);
        cairo_fill(cr);
        for (double x : {40.0, 90.0, 140.0, 470.0, 520.0, 570.0}) {
            roundRect(cr, x, y - 40, 30, 40, 6);
            // Colour index is int(x / 50) % 3: x 40 gives 0, 90 gives 1, 140 gives 2 and 470 gives
            // 9 % 3 = 0, so both sides repeat the same order.
            setColour(cr, std::initializer_list<uint32_t>{0xffb3cc, 0xb3e0ff, 0xfff0a8}.begin()[int(x / 50) % 3]);
            cairo_fill(cr);
        }
    }
    // hanging lamps
    for (double x : {120.0, 320.0, 520.0}) {
        // A cord from the top edge, then a dome shade with its base at y 90, then a glow just
        // below it.
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 60);
        setColour(cr, 0x5a4030);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, x - 26, 90);
        cairo_curve_to(cr, x - 24, 60, x + 24, 60, x + 26, 90);
        cairo_close_path(cr);
        setColour(cr, 0x3f7a6a);
        cairo_fill(cr);
        softGlow(cr, x, 96, 60, 0xfff0b0, 0.6);
    }
    // counter and floor
    cairo_rectangle(cr, 0, 560, w, 150);
    setColour(cr, 0xb07a52);
    cairo_fill(cr);
    // The light counter top, 550..566, is laid over the counter's upper edge.
    cairo_rectangle(cr, 0, 550, w, 16);
    setColour(cr, 0xf5e6d6);
    cairo_fill(cr);
    roundRect(cr, 60, 500, 70, 50, 10);  // cake stand
    setColour(cr, 0xffd0e0);
    cairo_fill(cr);
    ellipsePath(cr, 95, 498, 16, 10);
    setColour(cr, 0xe84a5f);
    cairo_fill(cr);
    // The floor from 700 covers the last 10 px of the counter body.
    vertical(cr, 700, h, {{0, 0xe9d8c4}, {1, 0xd4bfa6}}, 0, w);
    // Tiles are 40 square; alternate rows start 40 in and step 80, which gives a checker pattern.
    for (double y = 700; y < h; y += 40)  // checker tiles
        for (double x = (int((y - 700) / 40) % 2) * 40; x < w; x += 80) {
            cairo_rectangle(cr, x, y, 40, 40);
            setColour(cr, 0xffffff, 0.35);
            cairo_fill(cr);
        }
}

}  // namespace

const char* sceneName(int index) {
    static const char* names[kSceneCount] = {"卧室", "花园", "街道", "海滩", "夜景", "雪地", "舞台", "咖啡馆"};
    // Indexed from 1 like paintScene; any index outside 1..kSceneCount returns an empty string
    // instead of reading past the table.
    return index >= 1 && index <= kSceneCount ? names[index - 1] : "";
}

Surface paintScene(int index, int w, int h) {
    Surface s = newSurface(w, h);
    Ctx cr(s);
    // Uniform scale of w / 640, so a 320-wide target halves every coordinate.
    cairo_scale(cr, w / 640.0, w / 640.0);  // scenes are drawn for a 640-wide frame
    // Height in design units: w 320 and h 480 give 960. A taller aspect gives a larger value, and
    // the floor gradients run down to it.
    int dh = static_cast<int>(h * 640.0 / w);
    // An index outside 1..8 draws no scene.
    switch (index) {
        case 1: bedroom(cr, 640, dh); break;
        case 2: garden(cr, 640, dh); break;
        case 3: street(cr, 640, dh); break;
        case 4: beach(cr, 640, dh); break;
        case 5: night(cr, 640, dh); break;
        case 6: winter(cr, 640, dh); break;
        case 7: stage(cr, 640, dh); break;
        case 8: cafe(cr, 640, dh); break;
        default: break;
    }
    // Laid after the scene so it sits on the floor, even when the index is outside 1..8.
    floorShadowSpot(cr, 640);
    return s;
}

}  // namespace artgen
