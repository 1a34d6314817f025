// The panels: the two share panels that rise from the bottom edge, the ad
// wall, and the wardrobe's side panel; and the two effects.
#include <cmath>

#include "art/Catalogue.h"
#include "libs/ui1/Views.h"

namespace artgen::views {

using namespace ui;
using rt::lib::ShapeCommand;

namespace {

// Only the top 290 pixels show when a share panel is open.
Surface sharePanel(const std::string& title) {
    // The path closes along the bottom edge at y 300 and rounds the top corners with 30-px curves.
    // The 5-px rim is stroked along the whole path, bottom edge included.
    const int w = 640, h = 300;
    Surface s = newSurface(w, h);
    Ctx cr(s);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, 30);
    cairo_curve_to(cr, 0, 8, 8, 0, 30, 0);
    cairo_line_to(cr, w - 30, 0);
    cairo_curve_to(cr, w - 8, 0, w, 8, w, 30);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, 0xffe8f1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, kPink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The 80-px handle at x 280 is centred on x 320.
    roundRect(cr, 280, 10, 80, 8, 4);  // a grab handle
    setColour(cr, 0xffc2d6);
    cairo_fill(cr);
    TextLook t;
    t.size = 24;
    t.bold = true;
    t.colour = kPinkDeep;
    drawText(cr, title, 0, 22, w, t);
    return s;
}

// Adds the same five round share buttons to a share panel at y 62, 124 px apart from x 10: 10,
// 134, 258, 382, 506. The loop bound of 5 matches the five entries in the row table.
void shareRow(Builder& b, Builder::Layer& l) {
    struct Share {
        const char* name;
        Picto p;
        Candy c;
        const char* caption;
    };
    const Share row[] = {
        {"btn_session", Picto::Chat, kCandyMint, "好友"},
        {"btn_timeline", Picto::Ring, kCandyGold, "朋友圈"},
        {"btn_weibo", Picto::Globe, kCandyCoral, "微博"},
        {"btn_twitter", Picto::Plane, kCandySky, "推特"},
        {"btn_facebook", Picto::People, kCandyLavender, "脸书"},
    };
    for (int i = 0; i < 5; ++i)
        placeButton(b, l, row[i].name, roundButton(row[i].p, 76, row[i].c, row[i].caption, 110), 10 + i * 124, 62);
}

// A 64-px sky band with half-discs hanging from its lower edge. Each arc runs from angle 0 to pi,
// which sweeps below its centre at y 64. With x from 0 to 640 in steps of 32 there are 21
// scallops, the last on the right edge.
Surface adHeader() {
    Surface s = newSurface(640, 76);
    Ctx cr(s);
    cairo_rectangle(cr, 0, 0, 640, 64);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    addStop(g, 0, 0x8fd0ff);
    addStop(g, 1, kSkyDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (double x = 0; x < 672; x += 32) {
        // new_sub_path stops each arc from being joined to the previous one by a line, so the
        // scallops fill as separate half-discs in a single fill.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 64, 16, 0, M_PI);
    }
    setColour(cr, kSkyDeep);
    cairo_fill(cr);
    TextLook t;
    t.size = 32;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 3;
    t.outlineColour = 0x2a74ad;
    t.letterSpacing = 4;
    drawText(cr, "精彩推荐", 0, 12, 640, t);
    return s;
}

// A translucent frame 20 px wider than the 600-px campaign pictures. ADView places it 10 px left
// of ctn, which leaves a 10-px margin on each side.
Surface adColumnBack() {
    Surface s = newSurface(620, 880);
    Ctx cr(s);
    roundRect(cr, 2, 2, 616, 876, 24);
    setColour(cr, 0xffffff, 0.18);
    cairo_fill_preserve(cr);
    setColour(cr, 0xffffff, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return s;
}

Surface panelTrim() {
    using namespace marbek::art::layout;
    Surface s = newSurface(kClothingPanelWidth, kClothingPanelHeight);
    Ctx cr(s);
    // a lace edge along the left and a few hearts and dots on the cloth
    for (double y = 0; y < kClothingPanelHeight + 20; y += 22) {
        ellipsePath(cr, 9, y, 9, 9);
        setColour(cr, 0xffffff);
        cairo_fill(cr);
        ellipsePath(cr, 9, y, 3, 3);
        setColour(cr, 0xffb3cc);
        cairo_fill(cr);
    }
    // The pattern has height / 60 rows of three, odd rows shifted 25 px, with a heart wherever (i
    // + j) % 4 is 0.
    for (int j = 0; j < kClothingPanelHeight / 60; ++j)
        for (int i = 0; i < 3; ++i) {
            double x = 40 + i * 50 + (j % 2) * 25, y = 30 + j * 60;
            if ((i + j) % 4 == 0) heartPath(cr, x, y, 10);
            else ellipsePath(cr, x, y, 3, 3);
            setColour(cr, 0xffc2d6, 0.6);
            cairo_fill(cr);
        }
    return s;
}

std::vector<Surface> buyBurst(int frames) {
    std::vector<Surface> out;
    const int size = 220;
    for (int k = 0; k < frames; ++k) {
        // t = (k + 1) / frames runs from 1 / frames up to exactly 1 and never starts at 0. On the
        // last frame fade = 1 - t * t is 0, so the ring, particles and sparkle are drawn fully
        // transparent and the burst ends unseen.
        double t = double(k + 1) / frames;
        Surface s = newSurface(size, size);
        Ctx cr(s);
        double c = size / 2.0;
        double fade = 1 - t * t;
        // The ring grows from radius 20 to 100, staying inside the 110-px half-size of the 220-px
        // surface.
        cairo_arc(cr, c, c, 20 + 80 * t, 0, 2 * M_PI);
        setColour(cr, 0xfff3a0, 0.8 * fade);
        cairo_set_line_width(cr, 10 * fade + 1);
        cairo_stroke(cr);
        for (int i = 0; i < 10; ++i) {
            // Ten particles, pink hearts for even i and yellow stars for odd i, fly out from
            // radius 18 to 106 while the whole ring of them turns 0.6 radians.
            double a = i * 2 * M_PI / 10 + t * 0.6;
            double r = 18 + 88 * t;
            uint32_t col = i % 2 ? 0xffd23e : 0xff8fc0;
            if (i % 2) starPath(cr, c + r * std::cos(a), c + r * std::sin(a), 12 * fade + 2, 5 * fade + 1);
            else heartPath(cr, c + r * std::cos(a), c + r * std::sin(a), 16 * fade + 3);
            setColour(cr, col, fade);
            cairo_fill(cr);
        }
        // sin(pi * t) makes the central sparkle swell and then shrink back to radius 2 at t = 1.
        sparkle(cr, c, c, 40 * std::sin(M_PI * t) + 2, 0xffffff, fade);
        out.push_back(s);
    }
    return out;
}

std::vector<Surface> flashBurst(int frames) {
    std::vector<Surface> out;
    for (int k = 0; k < frames; ++k) {
        // t = k / (frames - 1) runs from 0 to 1 inclusive, so frames must be at least 2. Sixteen
        // 0.12-radian wedges of radius 700 from (320, 420) reach past every corner; the farthest
        // corners, at the bottom, are about 628 px away. The fan turns 0.3 radians over the clip,
        // and its glow alpha falls from 0.7 to 0.
        double t = double(k) / (frames - 1);
        Surface s = newSurface(640, 960);
        Ctx cr(s);
        cairo_translate(cr, 320, 420);
        cairo_rotate(cr, t * 0.3);
        for (int i = 0; i < 16; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 700, i * 2 * M_PI / 16, i * 2 * M_PI / 16 + 0.12);
            cairo_close_path(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 600);
        addStop(g, 0, 0xfff6d0, 0.7 * (1 - t));
        addStop(g, 1, 0xfff6d0, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        out.push_back(s);
    }
    return out;
}

}  // namespace

void addPanelViews(Builder& b) {
    using namespace marbek::art::layout;
    // ---- the share panels
    {
        auto l = b.layer();
        l.image(sharePanel("分享游戏给朋友"), 0, 0, "", "share.panel");
        shareRow(b, l);
        // A single 300-px cancel button at x 170 is centred on x 320.
        placeButton(b, l, "btn_back", pillButton("取消", 300, 66, kCandyGrey, true, Picto::Cross), 170, 200);
        b.clip("ShareGameView", {l.take()}, true);
    }
    {
        auto l = b.layer();
        l.image(sharePanel("分享我的搭配"), 0, 0, "", "share.panel");
        shareRow(b, l);
        // The two 270-px buttons at x 40 and 330 leave a 20-px gap and sit symmetric about x 320.
        placeButton(b, l, "btn_photo", pillButton("保存到相册", 270, 66, kCandyPink, true, Picto::Photo), 40, 200);
        placeButton(b, l, "btn_back", pillButton("取消", 270, 66, kCandyGrey, true, Picto::Cross), 330, 200);
        b.clip("SharePhotoView", {l.take()}, true);
    }
    // ---- ADView: the campaign column rests at y = 70. The wall puts its bars
    // at x 0 of "ctn"; the campaigns' pictures are 600 wide, so the column
    // stands at x 20 to hold them in the middle of the 640 frame.
    {
        using namespace marbek::art::layout;
        auto l = b.layer();
        l.image(adColumnBack(), kAdColumnX - 10, 70, "", "ad.column");
        l.symbol(emptyClip(b, "ad.ctn"), kAdColumnX, 70, "ctn");
        // The header is placed after the column, so it covers the column's top 6 px, from y 70 to
        // 76.
        l.image(adHeader(), 0, 0, "", "ad.header");
        placeButton(b, l, "btn_back", roundButton(Picto::Back, 52, kCandySky, ""), 8, 2);
        b.clip("ADView", {l.take()}, true);
    }
    // ---- ClothingTypeCtn: opaque cloth, so as its own mask it shows its whole area
    {
        auto l = b.layer();
        // The cloth is drawn as vector shapes: a pale fill over the whole panel and a 6-px pink
        // strip on its left edge. The lace-and-dots picture is laid on top.
        l.shape({ShapeCommand::beginFill(0xfff3f8, 1), ShapeCommand::drawRect(0, 0, kClothingPanelWidth, kClothingPanelHeight),
                 ShapeCommand::endFill(), ShapeCommand::beginFill(0xffb3cc, 1),
                 ShapeCommand::drawRect(0, 0, 6, kClothingPanelHeight), ShapeCommand::endFill()});
        l.image(panelTrim(), 0, 0, "", "clothingPanel.trim");
        b.clip("ClothingTypeCtn", {l.take()}, true);
    }
}

void addEffects(Builder& b) {
    // ---- Effect_Buy: a burst of hearts and stars around the bought item, played once
    {
        std::vector<std::vector<Placement>> frames;
        for (const Surface& f : buyBurst(12)) {
            auto l = b.layer();
            // Each 220-px frame is placed at (-110, -110), which centres the burst on the clip's
            // origin.
            l.image(f, -110, -110, "", "effectBuy");
            frames.push_back(l.take());
        }
        b.clip("Effect_Buy", std::move(frames), true);
    }
    // ---- Effect_Photo: a white flash with a fading burst, exactly 640 x 960
    {
        std::vector<std::vector<Placement>> frames;
        for (const Surface& f : flashBurst(6)) {
            auto l = b.layer();
            // Each frame starts with an opaque white 640 x 960 rectangle under the fan, so the
            // screen stays white through all six frames.
            l.shape({ShapeCommand::beginFill(0xffffff, 1), ShapeCommand::drawRect(0, 0, 640, 960), ShapeCommand::endFill()});
            l.image(f, 0, 0, "", "effectPhoto");
            frames.push_back(l.take());
        }
        b.clip("Effect_Photo", std::move(frames), true);
    }
}

}  // namespace artgen::views
