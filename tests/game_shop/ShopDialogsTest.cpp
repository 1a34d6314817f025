// Buying and describing from the shop, as a player does it: a cell tapped,
// the dialog answered, and what the cell, the coins and the save show after.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "ShopFixture.h"
#include "framework/system/JLocalControl.h"
#include "rt/display/Bitmap.h"
#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

struct ShopDialogs : ShopTest {
    static constexpr int ITEM = 113;  // alone on page 2 of category 1, not owned

    // Category 1, page 2, the item's cell tapped: the buy dialog opens.
    std::shared_ptr<rt::MovieClip> openBuyDialog() {
        openShop();
        settle();
        pickCategory(1);
        swipe(-100);
        EXPECT_EQ(text("pageText"), "2/2");
        auto target = cell(ITEM);
        if (!target) return nullptr;
        tap(*target);
        advance(100);
        return topDialogClip<JUI_BuyClothingView>("btn_yes");
    }
    void press(const std::shared_ptr<rt::MovieClip>& dialog, const char* name) {
        auto b = dialog->getChildByName(name);
        ASSERT_TRUE(b) << name;
        tap(*b);
    }
    std::string saveBytes() const {
        const std::string path = storage.path() + "/save4.txt";
        rt::AtomicWriter::instance().settle(path);
        return readText(path);
    }
    // The bag record as a fresh start of the game reads it from the save file.
    rt::Value savedBag() {
        auto freshData = std::make_shared<JDataManager>();
        auto freshCtrl = std::make_shared<JControlManager>();
        auto freshView = std::make_shared<JViewManager>();
        freshData->init(freshView, freshCtrl);
        freshCtrl->init(freshData, freshView);
        freshView->init(freshData, freshCtrl);
        return freshCtrl->LocalControl()->getData("LOCAL_DATA_BAG");
    }
    static bool listHolds(const rt::Value& bag, int id) {
        auto list = bag.get("list").asArray();
        if (!list) return false;
        for (const auto& v : list->toVector())
            if (v.toInt32() == id) return true;
        return false;
    }
    size_t effectsIn(const std::shared_ptr<rt::Sprite>& c) const {
        auto holder = c->child<rt::DisplayObjectContainer>("ctn");
        size_t n = 0;
        for (const auto& child : holder->children()) n += std::dynamic_pointer_cast<rt::MovieClip>(child) != nullptr;
        return n;
    }
};

}  // namespace

// Enough coins: the price is paid, the cell turns to its owned face with the
// buy effect playing in it, the shop's coins follow, the dialog goes, and the
// save file holds the item and the new balance.
TEST_F(ShopDialogs, BuyingWithEnoughCoins) {
    setMoney(priceOf(ITEM) + 7);
    auto dialog = openBuyDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(JUI_BuyClothingView::isShow);
    EXPECT_FALSE(dialog->getChildByName("notMoney")->visible());
    auto bought = cell(ITEM);
    ASSERT_EQ(bought->child<rt::MovieClip>("buy")->currentFrame(), 1);

    press(dialog, "btn_yes");
    EXPECT_EQ(ctrl->BagControl()->money(), 7);
    EXPECT_TRUE(ctrl->BagControl()->getClothing(ITEM));
    EXPECT_EQ(bought->child<rt::MovieClip>("buy")->currentFrame(), 2);
    EXPECT_EQ(effectsIn(bought), 1u);
    EXPECT_EQ(text("moneyText"), "7");
    EXPECT_FALSE(JUI_BuyClothingView::isShow);
    EXPECT_FALSE(dialog->parent());

    const rt::Value saved = savedBag();
    EXPECT_TRUE(listHolds(saved, ITEM));
    EXPECT_EQ(saved.get("money").toInt32(), 7);

    // The effect plays through once and removes itself; the face stays.
    settle();
    EXPECT_EQ(effectsIn(bought), 0u);
    EXPECT_EQ(bought->child<rt::MovieClip>("buy")->currentFrame(), 2);
    // Tapped again, the bought item opens its description card.
    tap(*bought);
    EXPECT_TRUE(JUI_DescribeView::isShow);
}

// The disk is full when the player buys: the purchase completes all the same
// (item, coins, the cell's face, the coins shown, the dialog gone), the save
// on disk stays as it was, and the next write that goes through (the next
// save, or the one at exit) holds the purchase.
TEST_F(ShopDialogs, BuyingOnAFullDiskCompletesAndTheNextWriteSavesIt) {
    enum class Then { NextSave, Exit };
    for (Then then : {Then::NextSave, Then::Exit}) {
        SCOPED_TRACE(then == Then::NextSave ? "next save" : "exit");
        saveBytes();
        std::filesystem::remove(storage.path() + "/save4.txt");  // a new player each time
        restart();
        struct DiskBack {
            ~DiskBack() { rt::detail::setAtomicReplaceFaultHook({}); }
        } diskBack;
        setMoney(priceOf(ITEM) + 7);
        auto dialog = openBuyDialog();
        ASSERT_TRUE(dialog);
        const std::string before = saveBytes();
        bool full = true;
        rt::detail::setAtomicReplaceFaultHook([&full](const char* step) {
            if (full && std::string(step) == "written")
                throw rt::IOError("Error #2038: File I/O Error: cannot write: No space left on device", 2038);
        });

        press(dialog, "btn_yes");
        EXPECT_EQ(ctrl->BagControl()->money(), 7);
        EXPECT_TRUE(ctrl->BagControl()->getClothing(ITEM));
        EXPECT_EQ(cell(ITEM)->child<rt::MovieClip>("buy")->currentFrame(), 2);
        EXPECT_EQ(text("moneyText"), "7");
        EXPECT_FALSE(JUI_BuyClothingView::isShow);
        EXPECT_FALSE(rt::AtomicWriter::instance().flush());
        EXPECT_EQ(saveBytes(), before);

        full = false;
        if (then == Then::NextSave) ctrl->BagControl()->addMoney(1);
        EXPECT_TRUE(rt::AtomicWriter::instance().flush());
        const rt::Value saved = savedBag();
        EXPECT_TRUE(listHolds(saved, ITEM));
        EXPECT_EQ(saved.get("money").toInt32(), then == Then::NextSave ? 8 : 7);
    }
}

// One coin short: the sign shows, nothing is paid, added or saved, and the
// dialog stays for another try; "no" then closes it.
TEST_F(ShopDialogs, BuyingWithTooFewCoinsChangesNothing) {
    setMoney(priceOf(ITEM) - 1);
    auto dialog = openBuyDialog();
    ASSERT_TRUE(dialog);
    const std::string before = saveBytes();
    ASSERT_FALSE(before.empty());

    press(dialog, "btn_yes");
    EXPECT_TRUE(dialog->getChildByName("notMoney")->visible());
    EXPECT_TRUE(dialog->parent());
    EXPECT_TRUE(JUI_BuyClothingView::isShow);
    EXPECT_EQ(ctrl->BagControl()->money(), priceOf(ITEM) - 1);
    EXPECT_FALSE(ctrl->BagControl()->getClothing(ITEM));
    EXPECT_EQ(cell(ITEM)->child<rt::MovieClip>("buy")->currentFrame(), 1);
    EXPECT_EQ(effectsIn(cell(ITEM)), 0u);
    EXPECT_EQ(text("moneyText"), std::to_string(priceOf(ITEM) - 1));
    EXPECT_EQ(saveBytes(), before);
    EXPECT_FALSE(listHolds(savedBag(), ITEM));

    press(dialog, "btn_yes");  // a second try fails the same way
    EXPECT_TRUE(dialog->parent());
    EXPECT_EQ(ctrl->BagControl()->money(), priceOf(ITEM) - 1);

    press(dialog, "btn_no");
    EXPECT_FALSE(JUI_BuyClothingView::isShow);
    EXPECT_FALSE(dialog->parent());
    EXPECT_EQ(saveBytes(), before);
}

// An owned item's card: its icon and description, fading in; a release
// anywhere on it, on its text too, closes it at once.
TEST_F(ShopDialogs, TheDescriptionCardShowsTheItemAndClosesOnAnyRelease) {
    openShop();
    settle();
    pickCategory(1);
    tap(*cell(101));
    auto card = topDialogClip<JUI_DescribeView>("describeText");
    ASSERT_TRUE(card);
    EXPECT_TRUE(JUI_DescribeView::isShow);
    EXPECT_LT(card->alpha(), 0.5);  // fading in
    EXPECT_EQ(card->child<rt::TextField>("describeText")->text(), "描述 101");
    auto holder = card->child<rt::DisplayObjectContainer>("ctn");
    ASSERT_EQ(holder->numChildren(), 1);
    auto icon = std::dynamic_pointer_cast<rt::Bitmap>(holder->getChildAt(0));
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->x(), -icon->width() / 2, 0.01);
    settle();
    EXPECT_DOUBLE_EQ(card->alpha(), 1);
    EXPECT_TRUE(card->visible());

    tap(*card->getChildByName("describeText"));
    EXPECT_FALSE(JUI_DescribeView::isShow);
    EXPECT_FALSE(card->parent());
    // The shop goes on: the next tap on a cell opens a new card.
    tap(*cell(101));
    EXPECT_TRUE(JUI_DescribeView::isShow);
}
