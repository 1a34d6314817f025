// The views of the UI library as a player meets them: every library loaded
// through the runtime's Loader into the shared class domain (the model out of
// its scrambled package), each view built from its class, put on a 640 x 1136
// stage and drawn by the real renderer. The renders are kept as PNGs under
// the build folder (integration-renders/) for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "rt/core/Function.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/shell/MediaHooks.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/render/Renderer.h"
#include "rt/system/Loop.h"
#include "support/LoadedArt.h"

using namespace marbek::art;

namespace {

constexpr int kW = layout::kStageWidth;
constexpr int kH = layout::kTallStageHeight;
// A backdrop no view paints in, so what a view draws stands out from it.
constexpr uint32_t kBackdrop = 0x5A6B7C;

// Straight RGB of a premultiplied pixel drawn over an opaque stage.
struct Picture {
    std::vector<uint32_t> px;  // 0xAARRGGBB as the renderer keeps it
    uint32_t at(int x, int y) const { return px[size_t(y) * kW + size_t(x)]; }
};

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // clipped to the stage, x1/y1 exclusive
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

PixelBox onStage(const rt::DisplayObject& o) {
    rt::BoundsBox b;
    o.addContentBounds(b, o.concatenatedMatrix(), true);
    if (b.empty) return {};
    PixelBox p{int(std::floor(b.xMin)), int(std::floor(b.yMin)), int(std::ceil(b.xMax)), int(std::ceil(b.yMax))};
    p.x0 = std::clamp(p.x0, 0, kW), p.x1 = std::clamp(p.x1, 0, kW);
    p.y0 = std::clamp(p.y0, 0, kH), p.y1 = std::clamp(p.y1, 0, kH);
    return p;
}

// Pixels of a box that differ between two renders by more than `threshold` in some channel.
int changed(const Picture& a, const Picture& b, const PixelBox& box, int threshold) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (channelDistance(a.at(x, y), b.at(x, y)) > threshold) ++n;
    return n;
}

rt::Value childAt(rt::Value v, const std::string& path) {
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        v = v.get(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos || v.isNullish()) return v;
        start = dot + 1;
    }
}

// Shown on screen: it and every ancestor up to the stage visible.
bool shown(const rt::DisplayObject& o) {
    if (!o.visible()) return false;
    for (auto p = o.parent(); p; p = p->parent())
        if (!p->visible()) return false;
    return true;
}

bool overlaps(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool isAncestorOrSelf(const rt::DisplayObject& maybe, const rt::DisplayObject& o) {
    if (&maybe == &o) return true;
    for (auto p = o.parent(); p; p = p->parent())
        if (p.get() == &maybe) return true;
    return false;
}

// The screens show one of several children that share a place (submit or
// accept, a timer or the claim picture): to see one, the game hides the
// others. Hides every other named child of the view over `target`'s box and
// gives back what it hid.
std::vector<rt::DisplayObjectPtr> clearAround(const rt::Value& view, const SymbolSpec& want, const rt::DisplayObject& target) {
    std::vector<rt::DisplayObjectPtr> hidden;
    const PixelBox box = onStage(target);
    for (const ChildSpec& c : want.children) {
        auto o = childAt(view, c.path).as<rt::DisplayObject>();
        if (!o || isAncestorOrSelf(*o, target) || !o->visible() || !overlaps(onStage(*o), box)) continue;
        o->setVisible(false);
        hidden.push_back(o);
    }
    return hidden;
}

void showAgain(const std::vector<rt::DisplayObjectPtr>& hidden) {
    for (const auto& o : hidden) o->setVisible(true);
}

class RenderedViews : public marbek::testing::LoadedArtTest {
protected:
    static void SetUpTestSuite() {
        LoadedArtTest::SetUpTestSuite();
        std::filesystem::create_directories(MARBEK_RENDER_DIR);
    }
    void SetUp() override {
        LoadedArtTest::SetUp();
        stage_ = rt::Stage::create(kW, kH);
        stage_->setColor(kBackdrop);
    }

    // A view of the UI library on the stage, shifted so its whole box shows.
    std::shared_ptr<rt::MovieClip> putOnStage(const SymbolSpec& want) {
        auto clip = make(want.name).as<rt::MovieClip>();
        if (!clip) return nullptr;
        // The tall layout of the start screen is its second frame.
        if (want.name == "StartGameView") clip->gotoAndStop(2);
        stage_->addChild(clip);
        rt::BoundsBox b;
        clip->addContentBounds(b, clip->concatenatedMatrix(), true);
        if (!b.empty) {
            if (b.xMin < 0) clip->setX(-std::floor(b.xMin));
            if (b.yMin < 0) clip->setY(-std::floor(b.yMin));
        }
        return clip;
    }

    Picture render() {
        renderer_.renderStage(*stage_, kW, kH);
        rt::PixelsRef f = renderer_.frame();
        Picture p;
        p.px.resize(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y) std::copy(f.row(y), f.row(y) + kW, p.px.begin() + size_t(y) * kW);
        return p;
    }

    static void save(const Picture& p, const std::string& name) {
        rt::PixelsRef ref{p.px.data(), kW, kH, kW * 4};
        EXPECT_NO_THROW(rt::image::writePngFile(std::string(MARBEK_RENDER_DIR) + "/" + name + ".png", ref));
    }

    static std::vector<const SymbolSpec*> views() { return symbolsIn(kLibUI); }

    std::shared_ptr<rt::Stage> stage_;
    rt::Renderer renderer_;
};

// Sample texts as the screens fill them: numbers, and Chinese with Latin.
std::string sampleText(const std::string& path) {
    for (const char* numeric : {"moneyText", "pageText", "taskPageText", "taskMoney", "progressText", "versionText"})
        if (path.size() >= std::string(numeric).size() &&
            path.compare(path.size() - std::string(numeric).size(), std::string::npos, numeric) == 0)
            return "1280";
    return "免费金币 Ab";
}

TEST_F(RenderedViews, EveryViewDrawsAPictureOfManyColours) {
    for (const SymbolSpec* want : views()) {
        SCOPED_TRACE(want->name);
        auto clip = putOnStage(*want);
        ASSERT_TRUE(clip);
        for (const ChildSpec& c : want->children)
            if (c.kind == Kind::Text)
                if (auto tf = childAt(rt::Value(clip), c.path).as<rt::TextField>()) tf->setText(sampleText(c.path));
        Picture p = render();
        save(p, want->name);
        std::set<uint32_t> colours;
        int drawn = 0;
        for (uint32_t px : p.px) {
            colours.insert(px & 0xFFFFFF);
            if ((px & 0xFFFFFF) != kBackdrop) ++drawn;
        }
        PixelBox box = onStage(*clip);
        ASSERT_GT(box.area(), 0);
        // A view is a picture: shading and outlines, not a flat patch.
        EXPECT_GE(colours.size(), 16u);
        // and a screen or panel covers a good part of its own box (an
        // effect's first frame is only the start of its burst)
        if (!want->children.empty())
            EXPECT_GE(drawn, box.area() / 4) << "drawn " << drawn << " of a box of " << box.area();
        else
            EXPECT_GE(drawn, 500);
        stage_->removeChild(clip);
    }
}

TEST_F(RenderedViews, NamedChildrenAreReachableAndButtonsAndTextsSitOnTheStage) {
    for (const SymbolSpec* want : views()) {
        SCOPED_TRACE(want->name);
        auto clip = putOnStage(*want);
        ASSERT_TRUE(clip);
        for (const ChildSpec& c : want->children) {
            SCOPED_TRACE(c.path);
            rt::Value v = childAt(rt::Value(clip), c.path);
            auto obj = v.as<rt::DisplayObject>();
            ASSERT_TRUE(obj) << "not reachable by name";
            switch (c.kind) {
                case Kind::Text: EXPECT_TRUE(v.as<rt::TextField>()); break;
                case Kind::Button: EXPECT_TRUE(v.as<rt::SimpleButton>()); break;
                case Kind::Clip: EXPECT_TRUE(v.as<rt::MovieClip>()); break;
                default: break;
            }
            if (c.kind == Kind::Button || c.kind == Kind::Text)
                EXPECT_GT(onStage(*obj).area(), 0) << "lies off the stage or has no size";
        }
        stage_->removeChild(clip);
    }
}

TEST_F(RenderedViews, TextFieldsShowReadableGlyphs) {
    for (const SymbolSpec* want : views()) {
        auto clip = putOnStage(*want);
        ASSERT_TRUE(clip);
        for (const ChildSpec& c : want->children) {
            if (c.kind != Kind::Text) continue;
            SCOPED_TRACE(want->name + "." + c.path);
            auto tf = childAt(rt::Value(clip), c.path).as<rt::TextField>();
            ASSERT_TRUE(tf);
            if (!shown(*tf)) continue;  // hidden until the game shows it
            auto hidden = clearAround(rt::Value(clip), *want, *tf);
            tf->setText("");
            Picture empty = render();
            tf->setText(sampleText(c.path));
            Picture filled = render();
            PixelBox box = onStage(*tf);
            // Glyphs stand out from what lies behind them, in more than a few pixels.
            EXPECT_GE(changed(empty, filled, box, 80), 30) << "text barely visible in a box of " << box.area();
            // and nothing is drawn outside the field's box
            PixelBox whole{0, 0, kW, kH};
            EXPECT_EQ(changed(empty, filled, whole, 8), changed(empty, filled, box, 8));
            showAgain(hidden);
        }
        stage_->removeChild(clip);
    }
}

TEST_F(RenderedViews, ButtonsShowTheirUpState) {
    for (const SymbolSpec* want : views()) {
        auto clip = putOnStage(*want);
        ASSERT_TRUE(clip);
        for (const ChildSpec& c : want->children) {
            if (c.kind != Kind::Button) continue;
            SCOPED_TRACE(want->name + "." + c.path);
            auto button = childAt(rt::Value(clip), c.path).as<rt::SimpleButton>();
            ASSERT_TRUE(button);
            ASSERT_TRUE(button->upState());
            EXPECT_EQ(button->currentState(), button->upState());
            if (!shown(*button)) continue;
            auto hidden = clearAround(rt::Value(clip), *want, *button);
            Picture with = render();
            button->setVisible(false);
            Picture without = render();
            button->setVisible(true);
            showAgain(hidden);
            PixelBox box = onStage(*button);
            ASSERT_GT(box.area(), 0);
            // The up state covers much of the button's box, not a speck.
            EXPECT_GE(changed(with, without, box, 24), box.area() / 5) << "of " << box.area();
        }
        stage_->removeChild(clip);
    }
    // The first library's buttons (categories and clothing types) likewise.
    for (const SymbolSpec* want : symbolsIn(kLibUI0)) {
        if (want->kind != Kind::Button) continue;
        SCOPED_TRACE(want->name);
        auto button = make(want->name).as<rt::SimpleButton>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->currentState(), button->upState());
        stage_->addChild(button);
        PixelBox box = onStage(*button);
        if (box.x0 == 0 && box.y0 == 0) {
            rt::BoundsBox b;
            button->addContentBounds(b, button->concatenatedMatrix(), true);
            button->setX(-b.xMin);
            button->setY(-b.yMin);
            box = onStage(*button);
        }
        Picture with = render();
        button->setVisible(false);
        Picture without = render();
        EXPECT_GE(changed(with, without, box, 24), box.area() / 3) << "of " << box.area();
        stage_->removeChild(button);
    }
}

// Pressing a button of the main screen shows its pressed look; letting go
// brings the up state back.
TEST_F(RenderedViews, PressedButtonsShowTheirDownState) {
    auto game = make("GameView").as<rt::MovieClip>();
    ASSERT_TRUE(game);
    stage_->addChild(game);
    Picture idle = render();
    int pressedButtons = 0;
    for (const ChildSpec& c : findSymbol("GameView")->children) {
        if (c.kind != Kind::Button) continue;
        SCOPED_TRACE(c.path);
        auto button = childAt(rt::Value(game), c.path).as<rt::SimpleButton>();
        ASSERT_TRUE(button);
        const PixelBox box = onStage(*button);
        const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
        stage_->pointerMove(cx, cy);
        stage_->pointerDown(cx, cy);
        stage_->processInput();  // what the frame's input phase does
        EXPECT_EQ(button->currentState(), button->downState());
        Picture pressed = render();
        EXPECT_GE(changed(idle, pressed, box, 24), 100) << "the pressed look is hard to tell from the up state";
        stage_->pointerUp(cx, cy);
        stage_->pointerMove(-10, -10);
        stage_->processInput();
        EXPECT_EQ(button->currentState(), button->upState());
        Picture released = render();
        EXPECT_EQ(changed(idle, released, box, 0), 0);
        ++pressedButtons;
    }
    EXPECT_GE(pressedButtons, 10);
}

// The model's place on the main screen is a marker for the code, not art:
// nothing of it shows over the coin panel.
TEST_F(RenderedViews, TheModelMarkerDrawsNothing) {
    auto game = make("GameView").as<rt::MovieClip>();
    ASSERT_TRUE(game);
    stage_->addChild(game);
    auto marker = childAt(rt::Value(game), "rolePoint").as<rt::DisplayObject>();
    ASSERT_TRUE(marker);
    Picture with = render();
    marker->setVisible(false);
    Picture without = render();
    EXPECT_EQ(changed(with, without, PixelBox{0, 0, kW, kH}, 0), 0);
}

// A long task description wraps inside its box onto several lines, none cut
// at the right edge.
TEST_F(RenderedViews, ALongDescriptionWrapsInsideItsBox) {
    auto view = make("TaskInfoView").as<rt::MovieClip>();
    ASSERT_TRUE(view);
    stage_->addChild(view);
    auto tf = childAt(rt::Value(view), "taskDescribeText").as<rt::TextField>();
    ASSERT_TRUE(tf);
    tf->setText("");
    Picture empty = render();
    tf->setText("阳光、沙滩和海浪在等你，换上至少3件海滨系列的服饰出发吧！再加一句长长的话，看看第三行。");
    Picture filled = render();
    save(filled, "TaskInfoView_wrapped");
    EXPECT_GE(tf->numLines(), 2);
    const PixelBox box = onStage(*tf);
    int firstRow = -1, lastRow = -1, rightmost = -1;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (channelDistance(empty.at(x, y), filled.at(x, y)) > 80) {
                if (firstRow < 0) firstRow = y;
                lastRow = y;
                rightmost = std::max(rightmost, x);
            }
    ASSERT_GE(firstRow, 0) << "no glyphs";
    // ink on at least two lines' height
    EXPECT_GE(lastRow - firstRow, int(tf->defaultFormat().size * 1.5));
    // and the lines keep clear of the box's right edge (wrapped, not cut)
    EXPECT_LT(rightmost, box.x1 - 1);
}

// The achievement bar's fill is masked by the track: slid left it shows only
// as much as the progress, and nothing of it shows outside the track.
TEST_F(RenderedViews, TheProgressBarIsClippedByItsMask) {
    auto view = make("AchievementDescribeView").as<rt::MovieClip>();
    ASSERT_TRUE(view);
    stage_->addChild(view);
    auto bar = childAt(rt::Value(view), "progressBar.bar").as<rt::DisplayObject>();
    ASSERT_TRUE(bar);
    const PixelBox track = onStage(*childAt(rt::Value(view), "progressBar").as<rt::DisplayObject>());
    bar->setVisible(false);
    Picture none = render();
    bar->setVisible(true);
    bar->setX(0);
    Picture full = render();
    bar->setX(-layout::kProgressBarWidth / 2.0);
    Picture half = render();
    save(half, "AchievementDescribeView_half");
    bar->setX(-layout::kProgressBarWidth);
    Picture empty = render();
    PixelBox whole{0, 0, kW, kH};
    const int fullFill = changed(none, full, whole, 24);
    EXPECT_GE(fullFill, 2000);
    // empty: the fill is all outside the mask
    EXPECT_LE(changed(none, empty, whole, 24), fullFill / 20);
    // half: about half of the fill, all of it in the left part of the track
    const int halfFill = changed(none, half, whole, 24);
    EXPECT_NEAR(halfFill, fullFill / 2, fullFill / 5);
    PixelBox right = track;
    right.x0 = track.x0 + layout::kProgressBarWidth / 2 + 4;
    EXPECT_LE(changed(none, half, right, 24), fullFill / 20);
}

// A page of the shop as the game fills it: cells on the grid, an icon in each
// cell's holder, the price on the buy tab's first frame and "owned" on its second.
TEST_F(RenderedViews, AShopPageShowsIconsPricesAndOwnedTabs) {
    auto shop = make("ShopView").as<rt::MovieClip>();
    ASSERT_TRUE(shop);
    if (auto t = childAt(rt::Value(shop), "moneyText").as<rt::TextField>()) t->setText("1280");
    if (auto t = childAt(rt::Value(shop), "pageText").as<rt::TextField>()) t->setText("1/5");
    stage_->addChild(shop);
    Picture bare = render();
    std::vector<std::shared_ptr<rt::MovieClip>> cells;
    for (int k = 0; k < 12; ++k) {
        auto cell = make("ShopItemView").as<rt::MovieClip>();
        ASSERT_TRUE(cell);
        cell->setX(layout::kShopGridX[k % 4]);
        cell->setY(layout::kShopGridY[k / 4]);
        auto holder = childAt(rt::Value(cell), "ctn").as<rt::MovieClip>();
        ASSERT_TRUE(holder);
        auto icon = make(iconName(4, k + 1)).as<rt::BitmapData>();
        ASSERT_TRUE(icon);
        auto bitmap = rt::Bitmap::make(icon);
        bitmap->setX(-kIconSize / 2.0);
        bitmap->setY(-kIconSize / 2.0);
        holder->addChild(bitmap);
        auto buy = childAt(rt::Value(cell), "buy").as<rt::MovieClip>();
        ASSERT_TRUE(buy);
        if (k % 5 == 2) buy->gotoAndStop(2);
        else if (auto price = childAt(rt::Value(buy), "moneyText").as<rt::TextField>()) price->setText(std::to_string(200 + 10 * k));
        stage_->addChild(cell);
        cells.push_back(cell);
    }
    Picture page = render();
    save(page, "ShopPage");
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        PixelBox box = onStage(*cells[size_t(k)]);
        ASSERT_GT(box.area(), 0);
        EXPECT_GE(changed(bare, page, box, 24), box.area() / 3);
        // the icon shows in the middle of the cell
        const int cx = layout::kShopGridX[k % 4], cy = layout::kShopGridY[k / 4];
        PixelBox middle{cx - 30, cy - 30, cx + 30, cy + 30};
        EXPECT_GE(changed(bare, page, middle, 24), 200);
    }
    // an owned tab looks different from a priced one
    PixelBox owned = onStage(*childAt(rt::Value(cells[2]), "buy").as<rt::DisplayObject>());
    PixelBox priced = onStage(*childAt(rt::Value(cells[1]), "buy").as<rt::DisplayObject>());
    int differ = 0;
    for (int y = 0; y < std::min(owned.y1 - owned.y0, priced.y1 - priced.y0); ++y)
        for (int x = 0; x < std::min(owned.x1 - owned.x0, priced.x1 - priced.x0); ++x)
            if (channelDistance(page.at(owned.x0 + x, owned.y0 + y), page.at(priced.x0 + x, priced.y0 + y)) > 40) ++differ;
    EXPECT_GE(differ, 1000);
}

// The task list: bars on the list's rows, each with its name, its stars (one
// frame per star count) and, for the finished ones, the stamp.
TEST_F(RenderedViews, TheTaskListShowsNamesStarsAndStamps) {
    auto list = make("TaskView").as<rt::MovieClip>();
    ASSERT_TRUE(list);
    if (auto t = childAt(rt::Value(list), "taskPageText").as<rt::TextField>()) t->setText("1/2");
    stage_->addChild(list);
    std::vector<std::shared_ptr<rt::MovieClip>> bars;
    for (int i = 0; i < layout::kListPageSize; ++i) {
        const TaskRecord& task = tasks()[size_t(i)];
        auto bar = make("TaskDescribeView").as<rt::MovieClip>();
        ASSERT_TRUE(bar);
        bar->setX(layout::kListX);
        bar->setY(layout::kListY + i * 140);
        childAt(rt::Value(bar), "taskName").as<rt::TextField>()->setText(task.taskName);
        childAt(rt::Value(bar), "star").as<rt::MovieClip>()->gotoAndStop(i + 1);
        childAt(rt::Value(bar), "complete").as<rt::MovieClip>()->setVisible(i < 2);
        childAt(rt::Value(bar), "notactivate").as<rt::MovieClip>()->setVisible(i > 2);
        stage_->addChild(bar);
        bars.push_back(bar);
    }
    Picture p = render();
    save(p, "TaskList");
    // rows do not run into each other, and every star count looks different
    for (size_t i = 1; i < bars.size(); ++i) EXPECT_FALSE(overlaps(onStage(*bars[i - 1]), onStage(*bars[i]))) << i;
    for (size_t i = 1; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const PixelBox a = onStage(*childAt(rt::Value(bars[i - 1]), "star").as<rt::DisplayObject>());
        const PixelBox b = onStage(*childAt(rt::Value(bars[i]), "star").as<rt::DisplayObject>());
        ASSERT_EQ(a.x1 - a.x0, b.x1 - b.x0);
        int differ = 0;
        for (int y = 0; y < std::min(a.y1 - a.y0, b.y1 - b.y0); ++y)
            for (int x = 0; x < a.x1 - a.x0; ++x)
                if (channelDistance(p.at(a.x0 + x, a.y0 + y), p.at(b.x0 + x, b.y0 + y)) > 40) ++differ;
        EXPECT_GE(differ, 100);
    }
}

// A locked task bar is veiled, but the veil's lock and caption keep clear of
// the star row: the player still sees how hard the task will be. Drawn alone
// over the plain backdrop, the veil is one flat tint over the stars' box.
TEST_F(RenderedViews, TheLockOfATaskBarLeavesItsStarsInSight) {
    auto bar = make("TaskDescribeView").as<rt::MovieClip>();
    ASSERT_TRUE(bar);
    bar->setX(layout::kListX);
    bar->setY(layout::kListY);
    stage_->addChild(bar);
    auto lock = childAt(rt::Value(bar), "notactivate").as<rt::DisplayObject>();
    auto stars = childAt(rt::Value(bar), "star").as<rt::DisplayObject>();
    ASSERT_TRUE(lock && stars);
    for (int i = 0; i < bar->numChildren(); ++i) bar->getChildAt(i)->setVisible(bar->getChildAt(i) == lock);
    Picture veil = render();
    save(veil, "TaskBarLock");
    const PixelBox box = onStage(*stars);
    ASSERT_GT(box.area(), 0);
    std::map<uint32_t, int> colours;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) ++colours[veil.at(x, y)];
    const uint32_t flat =
        std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    EXPECT_GT(channelDistance(flat, kBackdrop), 8) << "the stars are veiled";
    int drawnOver = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (channelDistance(veil.at(x, y), flat) > 8) ++drawnOver;
    EXPECT_EQ(drawnOver, 0) << "the lock or its caption is drawn across the stars";
}

// The buy effect plays on its own once on the stage: each timeline step of
// the frame moves it on, and the picture changes with it.
TEST_F(RenderedViews, TheBuyEffectAnimatesFrameByFrame) {
    auto effect = make("Effect_Buy").as<rt::MovieClip>();
    ASSERT_TRUE(effect);
    effect->setX(kW / 2.0);
    effect->setY(kH / 2.0);
    stage_->addChild(effect);
    const PixelBox box = onStage(*effect);
    // The frame it joins shows its first picture.
    stage_->advanceTimelines();  // what the frame's timeline phase does
    EXPECT_EQ(effect->currentFrame(), 1);
    Picture previous = render();
    int changes = 0;
    for (int frame = 2; frame <= 6; ++frame) {
        stage_->advanceTimelines();
        EXPECT_EQ(effect->currentFrame(), frame);
        Picture now = render();
        if (changed(previous, now, box, 24) > 50) ++changes;
        previous = now;
    }
    EXPECT_EQ(changes, 5);
}

// The main screen put together as the game shows it on a tall screen:
// background, the model, the banner and the game view.
TEST_F(RenderedViews, TheMainScreenComposesBackgroundModelBannerAndControls) {
    auto bg = make("BgView").as<rt::MovieClip>();
    ASSERT_TRUE(bg);
    stage_->addChild(bg);
    Picture bare = render();
    std::shared_ptr<rt::MovieClip> model = marbek::testing::LoadedArt::model();
    ASSERT_TRUE(model);
    model->setX(120);
    model->setY(45);
    stage_->addChild(model);
    Picture undressed = render();
    // dressed in the starting outfit, as a new player first sees her
    for (int id : initialOutfit()) {
        const ClothingItem* item = findClothing(id);
        ASSERT_TRUE(item) << id;
        for (const std::string& layer : modelLayerNames(item->type)) {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(model->getChildByName(layer));
            ASSERT_TRUE(clip) << layer;
            clip->gotoAndStop(item->frame);
        }
    }
    Picture dressed = render();
    auto banner = make("Banner").as<rt::BitmapData>();
    ASSERT_TRUE(banner);
    auto bannerBitmap = rt::Bitmap::make(banner);
    bannerBitmap->setY(layout::kBannerY);
    stage_->addChild(bannerBitmap);
    auto game = make("GameView").as<rt::MovieClip>();
    ASSERT_TRUE(game);
    if (auto money = childAt(rt::Value(game), "moneyText").as<rt::TextField>()) money->setText("1280");
    stage_->addChild(game);
    Picture p = render();
    save(p, "MainScreen");
    // the background fills the screen down to the banner
    int backdrop = 0;
    for (uint32_t px : bare.px)
        if ((px & 0xFFFFFF) == kBackdrop) ++backdrop;
    EXPECT_LE(backdrop, kW * (kH - layout::kBannerY)) << "the background leaves the stage showing";
    // the model stands where it was put: its box shows it, changed from the bare background
    PixelBox modelBox = onStage(*model);
    EXPECT_GE(changed(bare, undressed, modelBox, 24), modelBox.area() / 5);
    // the clothes show on the model: much of its box changes once dressed
    EXPECT_GE(changed(undressed, dressed, modelBox, 24), modelBox.area() / 10);
    // the banner covers the strip below the game area
    PixelBox strip{0, layout::kBannerY, kW, kH};
    EXPECT_GE(changed(bare, p, strip, 24), strip.area() / 2);
}

}  // namespace
