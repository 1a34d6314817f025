#pragma once
// The shop's ground: managers and layers on a 640 x 1136 touch screen, the
// real art libraries loaded through the loader control, a clothing table of
// the test's own and a bag, so that the shop can be opened as the game opens
// it and driven by taps and swipes on the stage.
//
// The clothing table: type 1 has 13 items (ids 101..113, two pages), type 2
// has 12 (201..212, one full page), type 3 has none, type 4 has 30 (401..430,
// three pages; the icon of 430 is missing from the art) and type 5 one (501).
// Four distinct types make four category buttons, so type 3 has a button but
// no items. Item 101 is owned from the start; item n costs 100 + n % 100 coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/JClothingDatas.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"
#include "game/item/JBagControl.h"
#include "game/ui/shop/JUI_BuyClothingView.h"
#include "game/ui/shop/JUI_DescribeView.h"
#include "game/ui/shop/JUI_Shop.h"
#include "rt/core/Function.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/File.h"
#include "rt/shell/MediaHooks.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/ClothingXml.h"
#include "support/GameStage.h"
#include "support/Pump.h"
#include "support/LoadedArt.h"
#include "support/TempDir.h"

namespace marbek::testing {

inline int priceOf(int id) { return 100 + id % 100; }

// One clothing record of the shop's table: its own series, its price.
inline ClothingRecord clothingRecord(int id, int type, const std::string& icon) {
    const std::string n = std::to_string(id);
    return {.id = id, .type = type, .series = id, .money = priceOf(id), .name = "item " + n, .describe = "描述 " + n,
            .icon = icon};
}

inline std::string iconFor(int group, int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "icon_%d_%04d", group, index);
    return buf;
}

struct ShopTest : ::testing::Test, GameStage {
    TempDir storage{"marbek-shop-storage"};
    std::shared_ptr<JUI_Shop> shop;
    int closedCalls = 0;
    // The device the next SetUp starts: "ios" (touch) or "desktop" (mouse).
    std::string device = "ios";

    void SetUp() override {
        closedCalls = 0;
        freshWorld();
        rt::File::setApplicationDirectory(assetDir());
        rt::File::setStorageDirectory(storage.path());
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("CLOTHING"), clothingTable());
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("INITCLOTHING"), initClothingXml({{1, 101}}));
        startManagers();
        for (const char* lib : {"0_UI.swf", "1_UI.swf", "3_Icon.swf", "4_Sound.swf"})
            ASSERT_TRUE(loadLibrary(lib)) << lib << " did not load from " << assetDir();
        ctrl->BagControl()->initBag();
    }

    void TearDown() override {
        shop = nullptr;
        stop();
        freshWorld();
    }

    // A fresh start inside a test that walks a table of cases.
    void restart() {
        TearDown();
        SetUp();
    }

    static std::string clothingTable() {
        std::vector<ClothingRecord> records;
        for (int i = 1; i <= 13; ++i) records.push_back(clothingRecord(100 + i, 1, iconFor(1, i)));
        for (int i = 1; i <= 12; ++i) records.push_back(clothingRecord(200 + i, 2, iconFor(2, i)));
        for (int i = 1; i <= 29; ++i) records.push_back(clothingRecord(400 + i, 4, iconFor(2, 12 + i)));
        records.push_back(clothingRecord(430, 4, "icon_missing"));
        records.push_back(clothingRecord(501, 5, iconFor(3, 1)));
        return clothingXml(records);
    }

    void startManagers() { GameStage::start(device); }

    void setMoney(int coins) {
        auto bag = ctrl->BagControl();
        bag->addMoney(coins - bag->money());
    }

    // Opens the shop as the game flow does.
    void openShop() {
        shop = openScreen<JUI_Shop>(data, view, ctrl, "ShopView", rt::fn([this] { ++closedCalls; }));
    }

    static void advance(double ms) { rt::Loop::instance().advance(ms); }
    static void pump(int frames = 1) { pumpFrames(frames); }
    // Long enough for every pause, sequence, tween and spring to be over.
    static void settle() { advance(3000); }

    // ---- input, in stage coordinates
    void drag(double x0, double y0, double x1, double y1) {
        press(x0, y0);
        release(x1, y1);
    }
    void tapAt(double x, double y) { drag(x, y, x, y); }
    void tap(const rt::DisplayObject& o) {
        auto c = centreOf(o);
        tapAt(c.x, c.y);
    }
    // Empty ground of the shop: between the rows of the grid, clear of any cell.
    static constexpr double GROUND_X = 320, GROUND_Y = 860;

    // ---- what the shop shows
    std::shared_ptr<rt::MovieClip> clip() const { return shop->model(); }
    std::string text(const std::string& name) const {
        auto field = clip() ? clip()->child<rt::TextField>(name) : nullptr;
        return field ? field->text() : "<none>";
    }
    std::shared_ptr<rt::DisplayObject> button(int n) const {
        return clip()->getChildByName("shop_" + std::to_string(n));
    }
    std::vector<int> cellIds() const {
        std::vector<int> ids;
        for (const auto& c : shop->itemList()) ids.push_back(std::stoi(c->name()));
        return ids;
    }
    std::shared_ptr<rt::Sprite> cell(int id) const {
        for (const auto& c : shop->itemList())
            if (c->name() == std::to_string(id)) return c;
        return nullptr;
    }
    // Picks category n from the category view and waits for its first page.
    void pickCategory(int n) {
        tap(*button(n));
        settle();
    }
    void swipe(double dx) {
        drag(GROUND_X, GROUND_Y, GROUND_X + dx, GROUND_Y);
        settle();
    }
    // The dialog open on top of the UI layer, if it is one of that kind.
    template <class T>
    std::shared_ptr<rt::MovieClip> topDialogClip(const char* symbol) const {
        auto ui = ctrl->CtnControl()->uiLayer();
        if (ui->numChildren() == 0) return nullptr;
        auto top = std::dynamic_pointer_cast<rt::MovieClip>(ui->getChildAt(ui->numChildren() - 1));
        return top && top != clip() && top->getChildByName(symbol) ? top : nullptr;
    }
};

}  // namespace marbek::testing
