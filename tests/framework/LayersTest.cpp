// The display layers: order, input, the design-frame mask and the fit.
#include <gtest/gtest.h>

#include <vector>

#include "framework/system/JCtnControl.h"
#include "framework/system/JSystemContorl.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Sprite.h"
#include "support/FrameworkFixture.h"

using namespace marbek;
using marbek::testing::FrameworkTest;

namespace {

// Each test builds its own stage through build; the controller comes from the fixture's ctrl.
struct LayersTest : FrameworkTest {
    std::shared_ptr<rt::Stage> screen;
    std::shared_ptr<rt::Sprite> root;
    std::shared_ptr<JCtnControl> layers;

    // Screen, then root, then measuring through system(root), then initCtn(root): the layers are
    // made under root, which the tests expect as mainLayer's parent.
    void build(int w, int h) {
        screen = stage(w, h);
        root = rt::Sprite::make();
        screen->addChild(root);
        ctrl->SystemContorl()->system(root);
        layers = ctrl->CtnControl();
        layers->initCtn(root);
    }
    // The fill is drawn in the sprite's own coordinates, so its hit area is exactly the rectangle
    // at (x, y) of size w by h.
    static std::shared_ptr<rt::Sprite> box(double x, double y, double w, double h) {
        auto s = rt::Sprite::make();
        s->graphics()->beginFill(0xff0000);
        s->graphics()->drawRect(x, y, w, h);
        s->graphics()->endFill();
        return s;
    }
};

TEST_F(LayersTest, StackOrderInputAndMask) {
    struct Case {
        int w, h;
        int maskHeight;
        double scale, x, y;
    };
    // The design frame is 640 wide. On 1536x2048 it is fitted by height: scale 2048/960 and a mask
    // of 640x960. The 640-wide screens keep scale 1 and a mask as tall as the screen.
    const std::vector<Case> cases = {
        {640, 960, 960, 1, 0, 0},
        {640, 1136, 1136, 1, 0, 0},
        {1536, 2048, 960, 2048.0 / 960, 85.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // SetUp runs again for each case so that each one gets a fresh registry and configuration.
        SetUp();
        build(c.w, c.h);
        auto main = layers->mainLayer();
        ASSERT_EQ(main->parent(), root);
        const std::vector<std::shared_ptr<rt::Sprite>> order = {layers->bgLayer(), layers->roleLayer(),
                                                               layers->uiLayer(), layers->effectLayer(),
                                                               layers->adLayer()};
        // Five layers plus the mask bitmap, which sits last at index 5.
        ASSERT_EQ(main->numChildren(), 6);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(main->getChildAt(i), order[i]) << "layer " << i;
        // Background, role and effect layers take no taps, neither themselves nor through their
        // children.
        for (const auto& off : {layers->bgLayer(), layers->roleLayer(), layers->effectLayer()}) {
            EXPECT_FALSE(off->mouseEnabled());
            EXPECT_FALSE(off->mouseChildren());
        }
        for (const auto& on : {layers->uiLayer(), layers->adLayer()}) {
            EXPECT_TRUE(on->mouseEnabled());
            EXPECT_TRUE(on->mouseChildren());
        }
        // The sixth child is a Bitmap that is also set as mainLayer's mask, so anything drawn
        // outside 640 by maskHeight is clipped.
        auto mask = std::dynamic_pointer_cast<rt::Bitmap>(main->getChildAt(5));
        ASSERT_TRUE(mask);
        EXPECT_EQ(main->mask(), mask);
        EXPECT_EQ(mask->bitmapData()->width(), 640);
        EXPECT_EQ(mask->bitmapData()->height(), c.maskHeight);
        EXPECT_DOUBLE_EQ(main->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(main->x(), c.x);
        EXPECT_DOUBLE_EQ(main->y(), c.y);
    }
}

TEST_F(LayersTest, TapsPassThroughTheModelAndStopAtTheDesignFrame) {
    build(1536, 2048);  // bars left and right of the frame
    auto model = box(0, 0, 640, 960);
    layers->roleLayer()->addChild(model);
    auto button = box(100, 100, 100, 100);
    layers->uiLayer()->addChild(button);
    auto straddling = box(-40, 500, 140, 100);  // sticks out of the frame on the left
    layers->uiLayer()->addChild(straddling);

    // at turns a design-frame point into a screen point: scale by s, then shift right by the 85.5
    // left bar.
    const double s = 2048.0 / 960;
    auto at = [&](double dx, double dy) { return screen->hitTarget(85.5 + dx * s, dy * s); };
    EXPECT_EQ(at(150, 150), button);  // over the model: the UI element still gets it
    // No UI element covers (400, 400), and the role layer takes no input, so neither the model nor
    // its layer may be the target.
    auto onModel = at(400, 400);
    EXPECT_NE(onModel, model);
    EXPECT_NE(onModel, layers->roleLayer());
    EXPECT_EQ(at(50, 550), straddling);
    // x = -20 lies in the left bar, where the mask hides the straddling box.
    EXPECT_NE(at(-20, 550), straddling);  // the part outside the frame is masked away
}

}  // namespace
