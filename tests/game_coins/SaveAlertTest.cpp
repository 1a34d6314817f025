// A disk that refuses the save, as the player meets it: the game's own alert
// once for the whole run of failures, the save written again on a timer, a
// second alert when it lands, and a purchase made meanwhile that is whole on
// disk, or not there at all, after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoinsFixture.h"
#include "framework/data/JClothingDatas.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/data/JLocalDatas.h"
#include "framework/system/JLocalControl.h"
#include "game/flow/JSaveAlert.h"
#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"

using namespace marbek;

namespace {

constexpr int kItem = 3013;

struct SaveAlertTest : marbek::testing::CoinsFixture {
    bool full = false;

    void SetUp() override {
        CoinsFixture::SetUp();
        rt::detail::setAtomicReplaceFaultHook([this](const char* at) {
            if (full && std::string(at) == "written")
                throw rt::IOError("Error #2038: File I/O Error: cannot write: No space left on device", 2038);
        });
    }
    void TearDown() override {
        rt::detail::setAtomicReplaceFaultHook({});
        CoinsFixture::TearDown();
    }

    void play() {
        begin(local(2026, 3, 10));
        JSaveAlert::listen();
    }
    // Lets the writer finish and the game hear of it.
    void settle() {
        rt::AtomicWriter::instance().settle(JLocalControl::savePath());
        frame();
        frame();
    }
    static std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& a : alerts()) out.push_back(a->title());
        return out;
    }
    static std::string title(const char* key) { return JLanguageDatas::getMessage(key)->getIndex(0).toString(); }
    static std::string message(const char* key) { return JLanguageDatas::getMessage(key)->getIndex(1).toString(); }

    bool owns(const rt::Value& bag, int id) {
        auto list = bag.get("list").asArray();
        if (!list) return false;
        for (const auto& v : list->toVector())
            if (v.toInt32() == id) return true;
        return false;
    }
};

TEST_F(SaveAlertTest, TheAlertComesOnceForARunOfFailuresAndAgainWhenTheSaveLands) {
    play();
    ASSERT_NE(title(JLanguageDatas::MESSAGE_6), "");
    ASSERT_NE(title(JLanguageDatas::MESSAGE_6), title(JLanguageDatas::MESSAGE_7));
    full = true;
    for (int coins : {10, 20, 30}) {
        ctrl->BagControl()->addMoney(coins);
        settle();
    }
    for (int i = 0; i < 3; ++i) {
        run(JLocalControl::RETRY_MS);
        settle();
    }
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), title(JLanguageDatas::MESSAGE_6));
    EXPECT_EQ(alerts()[0]->message(), message(JLanguageDatas::MESSAGE_6));

    // Space comes back; nobody saves, the retry does, and the player hears so.
    full = false;
    run(JLocalControl::RETRY_MS);
    settle();
    EXPECT_EQ(titles(), (std::vector<std::string>{title(JLanguageDatas::MESSAGE_6), title(JLanguageDatas::MESSAGE_7)}));
    EXPECT_EQ(savedRecord(JLocalDatas::LOCAL_DATA_BAG).get("money").toInt32(), money());

    // A later failure is a new run: told again.
    full = true;
    ctrl->BagControl()->addMoney(1);
    settle();
    ASSERT_EQ(alerts().size(), 3u);
    EXPECT_EQ(alerts()[2]->title(), title(JLanguageDatas::MESSAGE_6));
}

// A purchase goes ahead in memory while the disk is full: the item and the
// money it cost are one record of one file, so a restart finds both or
// neither, never the coins spent without the item.
TEST_F(SaveAlertTest, APurchaseOnAFullDiskIsWholeOrAbsentAfterARestart) {
    for (bool spaceReturns : {false, true}) {
        SCOPED_TRACE(spaceReturns ? "space comes back before the quit" : "the disk is still full at the quit");
        full = false;
        std::filesystem::remove(storage / "save4.txt");
        play();
        ctrl->BagControl()->addMoney(0);  // the bag as a player's earlier run left it
        settle();
        const int before = money();
        const int price = rt::Value(JClothingDatas::getClothingById(kItem))["money"].toInt32();
        ASSERT_GE(before, price);
        ASSERT_FALSE(ctrl->BagControl()->getClothing(kItem));

        full = true;
        ASSERT_TRUE(ctrl->BagControl()->buyClothing(kItem));
        settle();
        EXPECT_EQ(money(), before - price);
        EXPECT_TRUE(ctrl->BagControl()->getClothing(kItem));
        EXPECT_EQ(alerts().size(), 1u) << "the player is told the purchase is not saved yet";

        if (spaceReturns) {
            full = false;
            run(JLocalControl::RETRY_MS);
            settle();
        }
        const bool landed = rt::AtomicWriter::instance().flush();  // the quit
        EXPECT_EQ(landed, spaceReturns);
        full = false;

        play();
        const rt::Value bag = savedRecord(JLocalDatas::LOCAL_DATA_BAG);
        EXPECT_EQ(owns(bag, kItem), spaceReturns) << bag.toString();
        EXPECT_EQ(bag.get("money").toInt32(), spaceReturns ? before - price : before) << bag.toString();
        EXPECT_EQ(money(), bag.get("money").toInt32());
        EXPECT_EQ(static_cast<bool>(ctrl->BagControl()->getClothing(kItem)), spaceReturns);
    }
}

}  // namespace
