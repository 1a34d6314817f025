// StartGameView and GameView: the start screen's buttons over the title
// picture, and the main screen's buttons around the model.
#include <cmath>

#include "art/Catalogue.h"
#include "libs/ui1/Views.h"

namespace artgen::views {

using namespace ui;

namespace {

// Light rays turning behind a button: frame k turned by k steps.
std::vector<Surface> rayFrames(int size, int count, uint32_t colour) {
    std::vector<Surface> frames;
    for (int k = 0; k < count; ++k) {
        Surface s = newSurface(size, size);
        Ctx cr(s);
        cairo_translate(cr, size / 2.0, size / 2.0);
        cairo_rotate(cr, k * (2 * M_PI / 12) / count);
        for (int i = 0; i < 12; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, size / 2.0, i * 2 * M_PI / 12, i * 2 * M_PI / 12 + 0.22);
            cairo_close_path(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, size * 0.15, 0, 0, size / 2.0);
        addStop(g, 0, colour, 0.8);
        addStop(g, 1, colour, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        frames.push_back(s);
    }
    return frames;
}

// A "NEW" badge that bobs up and down.
std::vector<Surface> badgeFrames(int count) {
    std::vector<Surface> frames;
    for (int k = 0; k < count; ++k) {
        Surface s = newSurface(64, 48);
        Ctx cr(s);
        double dy = 4 * std::sin(k * 2 * M_PI / count);
        glossyPanel(cr, 4, 10 + dy, 56, 26, 13, 0xff8a8a, 0xe8304a, 0xb81a30, 2, false);
        TextLook t;
        t.size = 16;
        t.bold = true;
        t.colour = 0xffffff;
        t.family = "DejaVu Sans";
        drawText(cr, "NEW", 4, 13 + dy, 56, t);
        frames.push_back(s);
    }
    return frames;
}

// The more-games clip button: turning rays (its glow child), a round face and
// a bobbing badge (its "mc" child).
std::string moreGamesClip(Builder& b, const std::string& effName) {
    Surface face = roundButton(Picto::More, 76, kCandySky, "更多游戏", 100);
    std::string rays = pictureClip(b, "moreGames.rays", rayFrames(130, 12, 0xfff3a0), 0, 0);
    std::string badge = pictureClip(b, "moreGames.badge", badgeFrames(10), 0, 0);
    auto l = b.layer();
    l.symbol(rays, (face.w - 130) / 2.0, (76 + 8 - 130) / 2.0, effName);
    l.image(face, 0, 0, "", "moreGames.face");
    l.symbol(badge, face.w - 52, -10, "mc");
    return b.clip(b.privateName("moreGames"), {l.take()}, false);
}

Surface coinPanel() {
    Surface s = newSurface(230, 84);
    Ctx cr(s);
    Surface pill = coinPill(200, 58);
    cairo_set_source_surface(cr, pill.get(), 14, 14);
    cairo_paint(cr);
    return s;
}

// A button of the bottom row on its own pale plate. The plate belongs to the
// button, so it goes whenever the screen hides its buttons (the wardrobe, the
// shop, the lists) instead of lingering over the model's feet; side by side
// the five plates make the row's band.
constexpr int kPlatePad = 4;
Surface bottomButton(Picto p, Candy c, const std::string& caption) {
    const Surface face = roundButton(p, 84, c, caption, 112);
    Surface s = newSurface(face.w + 2 * kPlatePad, face.h + 3);
    Ctx cr(s);
    roundRect(cr, 2, 10, s.w - 4, s.h - 12, 28);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10, 0, s.h);
    addStop(g, 0, 0xffffff, 0.75);
    addStop(g, 1, 0xffe4ef, 0.6);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, 0xffffff, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_source_surface(cr, face.get(), kPlatePad, 0);
    cairo_paint(cr);
    return s;
}

Surface wardrobeTab() {
    const int w = 84, h = 128;
    Surface s = newSurface(w, h + 6);
    Ctx cr(s);
    auto tab = [&](double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, w + 10, 2 + dy);
        cairo_line_to(cr, 30, 2 + dy);
        cairo_curve_to(cr, 6, 2 + dy, 2, 20 + dy, 2, 40 + dy);
        cairo_line_to(cr, 2, h - 40 + dy);
        cairo_curve_to(cr, 2, h - 20 + dy, 6, h - 2 + dy, 30, h - 2 + dy);
        cairo_line_to(cr, w + 10, h - 2 + dy);
        cairo_close_path(cr);
    };
    tab(4);
    setColour(cr, 0x4a1a3a, 0.25);
    cairo_fill(cr);
    tab(0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, 0xffa3c4);
    addStop(g, 1, kPinkDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, 0xffffff);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    pictogram(cr, Picto::Hanger, w / 2.0 + 4, 50, 54, 0xffffff);
    TextLook t;
    t.size = 22;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 2.5;
    t.outlineColour = 0xc93a72;
    drawText(cr, "衣橱", 6, 84, w - 4, t);
    return s;
}

Surface coinButton(Picto p, const std::string& caption, Candy c) {
    const int w = 190, h = 66;
    Surface s = newSurface(w, h + 6);
    Ctx cr(s);
    glossyPanel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, c.top, c.bottom, c.rim, 3);
    ellipsePath(cr, 33, h / 2.0, 26, 26);
    setColour(cr, 0xffffff, 0.9);
    cairo_fill(cr);
    pictogram(cr, p, 33, h / 2.0, 36, c.bottom);
    coin(cr, 50, h / 2.0 + 14, 10);
    if (!caption.empty()) {
        TextLook t;
        t.size = 19;
        t.bold = true;
        t.colour = 0xffffff;
        t.outline = 2.5;
        t.outlineColour = c.rim;
        drawText(cr, caption, 62, 8, w - 70, t);
    }
    return s;
}

// The free-coins button's "ready" face: a bright overlay that pulses.
std::vector<Surface> claimFrames(int count) {
    std::vector<Surface> frames;
    for (int k = 0; k < count; ++k) {
        Surface s = newSurface(190, 72);
        Ctx cr(s);
        double pulse = 0.5 + 0.5 * std::sin(k * 2 * M_PI / count);
        glossyPanel(cr, 2, 2, 186, 62, 31, 0xfff3a0, 0xffb020, 0xc77800, 3);
        ellipsePath(cr, 33, 33, 26, 26);
        setColour(cr, 0xffffff, 0.95);
        cairo_fill(cr);
        pictogram(cr, Picto::Gift, 33, 33, 36 + 4 * pulse, 0xe8508a);
        TextLook t;
        t.size = 24 + 2 * pulse;
        t.bold = true;
        t.colour = 0xffffff;
        t.outline = 3;
        t.outlineColour = 0xd06a00;
        drawText(cr, "领取金币!", 60, 16 - pulse, 124, t);
        sparkle(cr, 170, 14, 7 + 4 * pulse, 0xffffff);
        sparkle(cr, 70, 58, 5 + 3 * (1 - pulse), 0xffffff);
        frames.push_back(s);
    }
    return frames;
}

std::vector<Surface> glowFrames(int w, int h, uint32_t colour, int count) {
    std::vector<Surface> frames;
    for (int k = 0; k < count; ++k) {
        double a = 0.6 + 0.4 * std::sin(k * 2 * M_PI / count);
        Surface s = newSurface(w, h);
        Ctx cr(s);
        for (int i = 4; i >= 1; --i) {
            roundRect(cr, 8 - i * 2, 8 - i * 2, w - 16 + i * 4, h - 16 + i * 4, (h - 16) / 2.0 + i * 2);
            setColour(cr, colour, 0.14 * a);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        frames.push_back(s);
    }
    return frames;
}

}  // namespace

std::string modelSparkleClip(Builder& b) {
    // Frame 1 and the last frame are empty: the clip rests on them. The
    // pictures cover the figure only, clear of the buttons around it.
    const int frames = 16, w = 400, h = 720;
    std::vector<Surface> pics(frames);
    for (int k = 1; k < frames - 1; ++k) {
        double t = double(k) / (frames - 2);
        Surface s = newSurface(w, h);
        Ctx cr(s);
        // a ring of light sweeping up the figure
        double y = h * (0.95 - 0.85 * t);
        {
            Saved sv(cr);
            cairo_translate(cr, w / 2.0, y);
            cairo_scale(cr, 1, 0.22);
            cairo_arc(cr, 0, 0, 160, 0, 2 * M_PI);
            setColour(cr, 0xffffff, 0.55 * std::sin(M_PI * t));
            cairo_set_line_width(cr, 16);
            cairo_stroke(cr);
        }
        uint32_t seed = 77;
        for (int i = 0; i < 26; ++i) {
            seed = seed * 1664525u + 1013904223u;
            double px = 40 + (seed >> 8) % (w - 80);
            seed = seed * 1664525u + 1013904223u;
            double py0 = 120 + (seed >> 8) % (h - 160);
            double phase = (i % 7) / 7.0;
            double life = std::fmod(t * 1.6 + phase, 1.0);
            double py = py0 - life * 120;
            double size = 20 * std::sin(M_PI * life) * std::sin(M_PI * t) + 3;
            uint32_t c = i % 3 == 0 ? 0xfff07a : i % 3 == 1 ? 0xffb3d9 : 0xffffff;
            sparkle(cr, px, py, size, c, 0.95);
        }
        pics[k] = s;
    }
    return pictureClip(b, "modelSparkle", pics, -w / 2.0, -h / 2.0);
}

void addStartView(Builder& b) {
    Surface start = pillButton("开始游戏", 320, 100, kCandyPink, true, Picto::Star, 40);
    std::string startBtn = buttonSymbol(b, "btn_startGame", start);
    std::string more = moreGamesClip(b, "btn_moreGameEff");
    TextBox version{0, 0, 220, 28, "", 18, 0xffffff, true, "left"};
    auto frame = [&](double startY, double moreY, double versionY) {
        auto l = b.layer();
        l.symbol(startBtn, 160, startY, "btn_startGame");
        l.symbol(more, 524, moreY, "btn_moreGame");
        version.x = 16;
        version.y = versionY;
        l.text("versionText", version);
        return l.take();
    };
    b.clip("StartGameView", {frame(812, 832, 926), frame(972, 992, 1100)}, true);
}

void addGameView(Builder& b) {
    auto l = b.layer();
    // The coin display's backing sits at (0, 0): in the full edition the screen
    // hides everything at x <= 0 and y <= 0, and the coins go with it.
    l.image(coinPanel(), 0, 0, "", "coinPanel");
    l.text("moneyText", TextBox{74, 24, 134, 40, "0", 28, 0xffffff, true, "center"});
    placeButton(b, l, "btn_cosplay", wardrobeTab(), 556, 210);
    placeButton(b, l, "btn_shop", bottomButton(Picto::Bag, kCandyGold, "商店"), 12 - kPlatePad, 836);
    // the glow lies under its button so it never takes the button's taps
    l.symbol(pictureClip(b, "freeMoneyGlow", glowFrames(214, 92, 0xffe066, 12), 0, 0), 2, 75, "btn_freeMoneyEff");
    {
        auto fm = b.layer();
        fm.image(coinButton(Picto::Gift, "", kCandyGold), 0, 0, "", "freeMoney.face");
        fm.text("outText", TextBox{60, 6, 126, 56, "", 18, 0xffffff, true, "center", true});
        fm.symbol(pictureClip(b, "freeMoney.ready", claimFrames(12), 0, 0), 0, 0, "mc");
        l.symbol(b.clip(b.privateName("freeMoney"), {fm.take()}, false), 14, 88, "btn_freeMoney");
    }
    placeButton(b, l, "btn_reset", roundButton(Picto::Reset, 84, kCandyCoral, "重置", 112), 508, 724);
    placeButton(b, l, "btn_task", bottomButton(Picto::Scroll, kCandyMint, "任务"), 136 - kPlatePad, 836);
    l.symbol(modelSparkleClip(b), 320, 470, "effect");
    placeButton(b, l, "btn_options", bottomButton(Picto::Gear, kCandyLavender, "设置"), 508 - kPlatePad, 836);
    l.symbol(pictureClip(b, "adMoneyGlow", glowFrames(214, 92, 0xd2b6ff, 12), 0, 0), 2, 157, "btn_adMoneyEff");
    l.symbol(pictureClip(b, "musicSwitch",
                         {roundButton(Picto::Note, 84, kCandySky, "音乐", 112),
                          roundButton(Picto::NoteOff, 84, kCandyGrey, "静音", 112)},
                         0, 0),
             508, 500, "btn_music");
    placeButton(b, l, "btn_camera", roundButton(Picto::Camera, 84, kCandyPink, "拍照", 112), 508, 388);
    placeButton(b, l, "btn_lottery", bottomButton(Picto::Landscape, kCandySky, "换场景"), 384 - kPlatePad, 836);
    placeButton(b, l, "btn_achievement", bottomButton(Picto::Trophy, kCandyGold, "成就"), 260 - kPlatePad, 836);
    placeButton(b, l, "btn_share", roundButton(Picto::Share, 84, kCandyMint, "分享", 112), 508, 612);
    placeButton(b, l, "btn_adMoney", coinButton(Picto::Tv, "看视频\n领金币", kCandyLavender), 14, 168);
    l.symbol(moreGamesClip(b, "btn_moregamesEff"), 532, 14, "btn_moregames");
    {
        // where the model stands: its clip's origin (the figure is 400 wide).
        // The cross only gives the marker a place and a size; fully
        // transparent, so the player never sees it over the coin panel.
        auto rp = b.layer();
        rp.shape({rt::lib::ShapeCommand::lineStyle(2, 0xff00ff, 0), rt::lib::ShapeCommand::moveTo(-8, 0),
                  rt::lib::ShapeCommand::lineTo(8, 0), rt::lib::ShapeCommand::moveTo(0, -8),
                  rt::lib::ShapeCommand::lineTo(0, 8)});
        l.symbol(b.clip(b.privateName("rolePoint"), {rp.take()}, false), 120, 45, "rolePoint");
    }
    b.clip("GameView", {l.take()}, true);
}

}  // namespace artgen::views
