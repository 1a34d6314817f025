// The task and achievement lists: their screens, one bar of each, and the
// task dialog. Bars are 540 x 130 so five of them with their gaps fill the
// list area and a page slides out by its own width.
#include <cmath>

#include "art/Catalogue.h"
#include "libs/ui1/Views.h"

namespace artgen::views {

using namespace ui;
using rt::lib::ShapeCommand;

namespace {

constexpr int kBarW = 540, kBarH = 130;

// Draws the shared bar face: a shadow, a white-to-tinted body outlined in the rim colour, and a
// round badge on the left. The shadow at (3, 6) and the body at (2, 2) are both kBarH - 8 = 122 px
// tall, so the shadow shows as a 4-px band under the body and 1 px to its right.
Surface barCard(uint32_t rim, Picto badge, Candy badgeCandy) {
    Surface s = newSurface(kBarW, kBarH);
    Ctx cr(s);
    roundRect(cr, 3, 6, kBarW - 6, kBarH - 8, 24);
    setColour(cr, 0x4a1a3a, 0.18);
    cairo_fill(cr);
    roundRect(cr, 2, 2, kBarW - 4, kBarH - 8, 24);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kBarH);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, lighten(rim, 0.82));
    cairo_set_source(cr, g);
    // fill_preserve keeps the rounded path, so the same outline is stroked in the rim colour after
    // the gradient is freed.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, rim);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // round badge at the left
    ellipsePath(cr, 62, 62, 44, 44);
    // The gradient runs from y 18 to 106, which is the badge's top and bottom (62 minus and plus
    // 44), so the two candy colours span exactly the disc.
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 18, 0, 106);
    addStop(bg, 0, badgeCandy.top);
    addStop(bg, 1, badgeCandy.bottom);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    setColour(cr, 0xffffff);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    pictogram(cr, badge, 62, 62, 52, 0xffffff);
    return s;
}

// Where the bar's star row lies (kStarX..kStarRight, from kStarY down).
constexpr int kStarX = 122, kStarY = 66, kStarSize = 28, kStarGap = 6;
// kStarRight = 122 + 5 * 28 + 4 * 6 + 6 = 292: the right end of a full five-star row plus 6 px of
// slack. The lock and its caption are laid out to the right of it.
constexpr int kStarRight = kStarX + 5 * kStarSize + 4 * kStarGap + 6;

// The veil of a locked task: a flat tint over the whole bar, and the lock with
// its caption in the right-hand part, where the completion stamp goes. The
// stars stay in sight under the tint: they tell how hard the task will be.
Surface lockOverlay() {
    Surface s = newSurface(kBarW, kBarH);
    Ctx cr(s);
    // The tint follows the bar body's rounded rectangle, so it covers the body but leaves the
    // shadow band below uncovered.
    roundRect(cr, 2, 2, kBarW - 4, kBarH - 8, 24);
    setColour(cr, 0x5a5060, 0.55);
    cairo_fill(cr);
    // Centres the lock in the strip between the stars and the body's right edge: 292 + (536 - 292)
    // / 2 = 414.
    const double lockX = kStarRight + (kBarW - 4 - kStarRight) / 2.0;
    ellipsePath(cr, lockX, 46, 30, 30);
    setColour(cr, 0xffffff, 0.9);
    cairo_fill(cr);
    pictogram(cr, Picto::Lock, lockX, 48, 36, 0x8d879a);
    TextLook t;
    t.size = 20;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 2;
    t.outlineColour = 0x5a5060;
    // The caption box starts 8 px past the stars, at x 300. It is 540 - 12 - 292 - 8 = 228 px
    // wide, ending 12 px short of the bar's edge.
    drawText(cr, "完成上一个任务后解锁", kStarRight + 8, 84, kBarW - 12 - kStarRight - 8, t);
    return s;
}

// One frame of the completion badge: the stamp, with 5-px margins in a 140-px box, and a row of
// the given number of filled stars below it at y 76.
Surface completeFace(int stars) {
    Surface s = newSurface(140, 106);
    Ctx cr(s);
    Surface st = stamp("完成", 130, 72, 0xe8304a);
    cairo_set_source_surface(cr, st.get(), 5, 0);
    cairo_paint(cr);
    Surface row = starRow(stars, 5, 20, 3);
    // (140 - row.w) / 2 centres the star row at whatever width starRow returns for this size and
    // gap.
    cairo_set_source_surface(cr, row.get(), (140 - row.w) / 2.0, 76);
    cairo_paint(cr);
    return s;
}

// A w x 16 rule with a heart at its middle. The two line halves stop 16 px either side of w / 2,
// leaving a 32-px gap for the heart. For w = 400 they run from 10 to 184 and from 216 to 390.
Surface divider(int w) {
    Surface s = newSurface(w, 16);
    Ctx cr(s);
    setColour(cr, 0xffb3cc);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 10, 8);
    cairo_line_to(cr, w / 2.0 - 16, 8);
    cairo_move_to(cr, w / 2.0 + 16, 8);
    cairo_line_to(cr, w - 10, 8);
    cairo_stroke(cr);
    heartPath(cr, w / 2.0, 9, 14);
    setColour(cr, kPink);
    cairo_fill(cr);
    return s;
}

Surface rewardRow() {
    Surface s = newSurface(200, 48);
    Ctx cr(s);
    TextLook t;
    t.size = 24;
    t.bold = true;
    t.colour = kText;
    t.align = Align::Left;
    drawText(cr, "任务奖励", 0, 8, 120, t);
    coin(cr, 126, 24, 18);
    return s;
}

// The outline is inset 1 px in a 264 x 24 surface. Placed at (-2, -2) in the achievement bar, it
// frames the 260 x 20 fill drawn at the origin.
Surface progressTrack() {
    Surface s = newSurface(264, 24);
    Ctx cr(s);
    roundRect(cr, 1, 1, 262, 22, 11);
    setColour(cr, 0xeee4f4);
    cairo_fill_preserve(cr);
    setColour(cr, 0xc8b4dc);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return s;
}

Surface progressFill() {
    Surface s = newSurface(260, 20);
    Ctx cr(s);
    roundRect(cr, 0, 0, 260, 20, 10);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 20);
    addStop(g, 0, 0xffe38a);
    addStop(g, 1, 0xff9a3c);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // x takes 14 values from -20 to 266, so the first slanted stripe already covers the left edge.
    // All stripes go into one path, which is filled once at 25% white.
    for (double x = -20; x < 270; x += 22) {  // candy stripes
        cairo_move_to(cr, x, 20);
        cairo_line_to(cr, x + 10, 0);
        cairo_line_to(cr, x + 20, 0);
        cairo_line_to(cr, x + 10, 20);
        cairo_close_path(cr);
    }
    setColour(cr, 0xffffff, 0.25);
    cairo_fill(cr);
    roundRect(cr, 4, 3, 252, 6, 3);
    setColour(cr, 0xffffff, 0.45);
    cairo_fill(cr);
    return s;
}

// One frame of the reward badge: two coins with a gold caption when coins is true, otherwise a
// lavender rosette with its own caption. The achievement bar uses the coins as frame 0 and the
// rosette as frame 1.
Surface rewardFace(bool coins) {
    Surface s = newSurface(76, 70);
    Ctx cr(s);
    TextLook t;
    t.size = 16;
    t.bold = true;
    t.colour = coins ? 0xc77800 : kLavenderDeep;
    if (coins) {
        coin(cr, 30, 26, 18);
        coin(cr, 46, 32, 16);
        drawText(cr, "金币奖励", 0, 48, 76, t);
    } else {
        // a rosette: honour only
        for (int i = 0; i < 12; ++i) {
            // Twelve petals at 30-degree steps (pi / 6) on a 16-px ring round (38, 26). They share
            // one path and one fill, and the white disc and the star are drawn over them.
            double a = i * M_PI / 6;
            ellipsePath(cr, 38 + 16 * std::cos(a), 26 + 16 * std::sin(a), 9, 9);
        }
        setColour(cr, kLavender);
        cairo_fill(cr);
        ellipsePath(cr, 38, 26, 15, 15);
        setColour(cr, 0xffffff);
        cairo_fill(cr);
        starPath(cr, 38, 26, 10, 4.5);
        setColour(cr, kLavenderDeep);
        cairo_fill(cr);
        drawText(cr, "荣誉称号", 0, 48, 76, t);
    }
    return s;
}

// Builds a one-frame paged-list screen under the given symbol: backdrop, page pill, a back button
// in the title band, and the page text. The pill (160 wide at x 240) and the text box (116 wide at
// x 262) are both centred on x 320 of the 640 backdrop.
void listScreen(Builder& b, const std::string& symbol, const std::string& title, uint32_t tint) {
    auto l = b.layer();
    l.image(screenBackdrop(title, tint), 0, 0, "", symbol + ".backdrop");
    l.image(pagePill(kLavender, kLavenderDeep), 240, 826, "", symbol + ".pages");
    placeButton(b, l, "btn_back", roundButton(Picto::Back, 56, kCandyLavender, ""), 8, 2);
    // Both list screens use the instance name taskPageText, and it starts as 1/1.
    l.text("taskPageText", TextBox{262, 832, 116, 38, "1/1", 26, kLavenderDeep, true, "center"});
    b.clip(symbol, {l.take()}, true);
}

}  // namespace

void addListViews(Builder& b) {
    // ---- TaskView
    listScreen(b, "TaskView", "搭配任务", 0xb58cf2);

    // ---- TaskDescribeView: one task bar
    {
        // Frame k - 1 of each clip holds k stars, so both clips have five frames, for one to five
        // stars, and none for zero.
        std::vector<Surface> starFrames, completeFrames;
        for (int k = 1; k <= 5; ++k) {
            starFrames.push_back(starRow(k, 5, kStarSize, kStarGap));
            completeFrames.push_back(completeFace(k));
        }
        auto l = b.layer();
        l.image(barCard(kLavender, Picto::Hanger, kCandyLavender), 0, 0, "", "taskBar.card");
        l.text("taskName", TextBox{124, 16, 270, 40, "", 28, kText, true, "left"});
        l.symbol(pictureClip(b, "taskBar.star", starFrames, 0, 0), kStarX, kStarY, "star");
        // The 140-px completion face at x 392 ends at 532, inside the 540-px bar.
        l.symbol(pictureClip(b, "taskBar.complete", completeFrames, 0, 0), 392, 12, "complete");
        // The veil is placed last, so it draws over the name, the stars and the stamp. Being a
        // one-frame clip, it becomes an instance named notactivate.
        l.symbol(pictureClip(b, "taskBar.lock", {lockOverlay()}, 0, 0), 0, 0, "notactivate");
        b.clip("TaskDescribeView", {l.take()}, true);
    }

    // ---- TaskInfoView: the task dialog
    {
        auto l = b.layer();
        l.shape(dimShape());
        l.image(panel(520, 580, "任务详情"), 60, 170, "", "taskInfo.panel");
        l.text("taskNameText", TextBox{100, 232, 440, 48, "", 34, kPinkDeep, true, "center"});
        l.image(divider(400), 120, 286, "", "taskInfo.divider");
        l.text("taskDescribeText", TextBox{100, 312, 440, 190, "", 25, kText, false, "center", true});
        l.image(rewardRow(), 176, 520, "", "taskInfo.reward");
        l.text("taskMoney", TextBox{326, 524, 140, 40, "0", 30, 0xc77800, true, "left"});
        // btn_yes and btn_submit share the rectangle at (108, 620), and btn_back2 and btn_no share
        // the one at (332, 620). btn_back is centred at 220. All five stay separate named
        // instances in one layer, stacked in this order.
        placeButton(b, l, "btn_yes", pillButton("接受任务", 200, 76, kCandyPink, true, Picto::Check), 108, 620);
        placeButton(b, l, "btn_back2", pillButton("返回", 200, 76, kCandyGrey, true, Picto::Back), 332, 620);
        placeButton(b, l, "btn_submit", pillButton("提交任务", 200, 76, kCandyGold, true, Picto::Star), 108, 620);
        placeButton(b, l, "btn_no", pillButton("返回", 200, 76, kCandyGrey, true, Picto::Back), 332, 620);
        placeButton(b, l, "btn_back", pillButton("关闭", 200, 76, kCandyGrey, true, Picto::Cross), 220, 620);
        b.clip("TaskInfoView", {l.take()}, true);
    }

    // ---- AchievementView
    listScreen(b, "AchievementView", "我的成就", 0xffb84a);

    // ---- AchievementDescribeView: one achievement bar
    {
        using namespace marbek::art::layout;
        // The progress bar: a track, and the fill "bar" that the game slides
        // from -260 (empty) to 0 (full) under a mask the size of the track.
        auto fill = b.layer();
        fill.image(progressFill(), 0, 0, "", "achBar.fill");
        // The fill gets its own private clip, so the mask can stay fixed while the instance named
        // bar moves under it.
        std::string barClip = b.clip(b.privateName("achBar.bar"), {fill.take()}, false);
        auto pb = b.layer();
        pb.image(progressTrack(), -2, -2, "", "achBar.track");
        pb.shape({ShapeCommand::beginFill(0xffffff, 1),
                  ShapeCommand::drawRoundRect(0, 0, kProgressBarWidth, 20, 20, 20), ShapeCommand::endFill()},
                 "barMask");
        pb.symbol(barClip, 0, 0, "bar");
        // last() is the placement just added, the bar instance, so this line must follow
        // pb.symbol. The mask hides any part of the fill that lies outside the track.
        pb.last().mask = "barMask";
        std::string progressBar = b.clip(b.privateName("achBar.progress"), {pb.take()}, false);

        auto l = b.layer();
        l.image(barCard(0xffc24a, Picto::Trophy, kCandyGold), 0, 0, "", "achBar.card");
        // The 260-px fill starting at x 122 ends at 382, just left of the progressText box at 388.
        l.symbol(progressBar, 122, 88, "progressBar");
        l.text("describe", TextBox{124, 48, 300, 30, "", 17, 0x8a6a7a, false, "left"});
        l.symbol(pictureClip(b, "achBar.rewards", {rewardFace(true), rewardFace(false)}, 0, 0), 452, 8, "rewards");
        l.text("achievementName", TextBox{124, 10, 300, 38, "", 26, kText, true, "left"});
        l.text("progressText", TextBox{388, 80, 72, 32, "0/0", 18, 0xc77800, true, "center"});
        // the stamp lands over the trophy badge
        l.symbol(pictureClip(b, "achBar.complete", {stamp("达成", 112, 64, 0xe8304a)}, 0, 0), 6, 36, "complete");
        b.clip("AchievementDescribeView", {l.take()}, true);
    }
}

}  // namespace artgen::views
