// The shop as the art draws it, at each step of a purchase: the categories,
// a page, the buy dialog, its not-enough-coins sign, the bought cell and the
// description card. The pictures are kept under the build folder
// (tests/shop-renders/) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ShopFixture.h"
#include "game/ui/shop/ShopPages.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/render/Renderer.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Pixels of the box [x0, x1) x [y0, y1) that differ from `o` by more than 24 in some channel.
    int changed(const Shot& o, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                const uint32_t a = px[size_t(y) * w + x], b = o.px[size_t(y) * w + x];
                for (int s : {16, 8, 0})
                    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 24) {
                        ++n;
                        break;
                    }
            }
        return n;
    }
};

struct ShopRender : ShopTest {
    rt::Renderer renderer;

    Shot shoot(const std::string& name) {
        const int w = int(stage->stageWidth()), h = int(stage->stageHeight());
        renderer.renderStage(*stage, w, h);
        rt::PixelsRef f = renderer.frame();
        Shot s{w, h, std::vector<uint32_t>(size_t(w) * h)};
        for (int y = 0; y < h; ++y) std::copy(f.row(y), f.row(y) + w, s.px.begin() + size_t(y) * w);
        std::filesystem::create_directories(MARBEK_SHOP_RENDER_DIR);
        EXPECT_NO_THROW(rt::image::writePngFile(std::string(MARBEK_SHOP_RENDER_DIR) + "/" + name + ".png",
                                                rt::PixelsRef{s.px.data(), w, h, w * 4}));
        return s;
    }
};

}  // namespace

TEST_F(ShopRender, EachStepOfAPurchase) {
    const int item = 113;
    setMoney(priceOf(item) - 1);
    openShop();
    settle();
    const Shot categories = shoot("1-categories");
    pickCategory(1);
    const Shot page1 = shoot("2-page1");
    // Every place of the grid changed when the cells replaced the buttons.
    for (int i = 0; i < 12; ++i) {
        const rt::PointData p = ShopPages::gridPoint(i);
        EXPECT_GT(page1.changed(categories, int(p.x) - 40, int(p.y) - 40, int(p.x) + 40, int(p.y) + 40), 300) << i;
    }
    swipe(-100);
    const Shot page2 = shoot("3-page2");
    // Only place 1 still holds a cell; place 2 is empty ground now.
    const rt::PointData second = ShopPages::gridPoint(1);
    EXPECT_GT(page2.changed(page1, int(second.x) - 40, int(second.y) - 40, int(second.x) + 40, int(second.y) + 40), 300);

    tap(*cell(item));
    settle();
    const Shot dialog = shoot("4-buy-dialog");
    EXPECT_GT(dialog.changed(page2, 0, 300, page2.w, 700), 10000);
    auto buy = topDialogClip<JUI_BuyClothingView>("btn_yes");
    ASSERT_TRUE(buy);
    tap(*buy->getChildByName("btn_yes"));
    pump();
    const Shot notMoney = shoot("5-not-enough-coins");
    EXPECT_GT(notMoney.changed(dialog, 0, 0, dialog.w, dialog.h), 500);

    tap(*buy->getChildByName("btn_no"));
    setMoney(priceOf(item));
    tap(*cell(item));
    settle();
    tap(*topDialogClip<JUI_BuyClothingView>("btn_yes")->getChildByName("btn_yes"));
    pump(3);
    const Shot bought = shoot("6-bought-with-effect");
    auto box = cell(item)->getBounds(stage);
    EXPECT_GT(bought.changed(page2, int(box->x), int(box->y), int(box->x + box->width), int(box->y + box->height)), 200);
    settle();
    const Shot owned = shoot("7-owned");
    EXPECT_EQ(text("moneyText"), "0");

    tap(*cell(item));
    settle();
    const Shot card = shoot("8-description-card");
    EXPECT_GT(card.changed(owned, 0, 300, owned.w, 700), 10000);
}
