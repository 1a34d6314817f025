// The bag: the initial clothes and money, the saved record and its reversed
// order, buying (exact price, too little, already owned), the balance's
// event, the full edition, and a damaged record.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameFixture.h"
#include "framework/data/JClothingDatas.h"
#include "framework/system/JDispatcher.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "game/item/JBagControl.h"
#include "rt/core/Trace.h"
#include "support/ClothingXml.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

// Builds a clothing record with series = id % 100 (1001 gives 1), name "n" + id, icon "icon_" +
// id, and bought set.
ClothingRecord item(int id, int type, int money, int frame) {
    return {.id = id, .type = type, .series = id % 100, .frame = frame, .money = money,
            .name = "n" + std::to_string(id), .describe = {}, .icon = "icon_" + std::to_string(id), .bought = true};
}

// Sets up a clothing table, the initial clothes and a game config before the system starts, and
// captures trace lines and UI_UPDATE events.
struct BagTest : GameTest {
    // Every trace line goes here while the test runs; the previous sink is put back in TearDown.
    std::vector<std::string> errors;
    rt::TraceSink previousSink;
    // Counts UI_UPDATE events heard by the listeners that bag() adds.
    int uiUpdates = 0;

    void SetUp() override {
        GameTest::SetUp();
        previousSink = rt::setTraceSink([this](const std::string& l) { errors.push_back(l); });
        // Types 1, 2 and 4: type 3 has no item.
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("CLOTHING"),
                                  clothingXml({item(1001, 1, 100, 2), item(1002, 1, 50, 3), item(2001, 2, 30, 2),
                                               item(4001, 4, 10, 2), item(1003, 1, 1, 4)}));
        // Two initial entries, naming items 1001 and 2001.
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("INITCLOTHING"), initClothingXml({{1, 1001}, {2, 2001}}));
        // Must precede startSystem, since JGameConfig::initData parses the stored config.
        settings(false);
        startSystem();
    }
    void TearDown() override {
        rt::setTraceSink(previousSink);
        GameTest::TearDown();
    }
    // Rewrites the stored config (initial money 60, initial clothes 1001 and 2001) with the
    // full-edition flag and parses it again; the next initBag then sees the new flag.
    static void settings(bool fullEdition) {
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("GAMECONFIG"),
                                  std::string("<gameconfig><config><gameid>1</gameid><initmoney>60</initmoney>"
                                              "<initclothes>1001,2001</initclothes><fullEdition>") +
                                      (fullEdition ? "1" : "0") + "</fullEdition></config></gameconfig>");
        JGameConfig::initData();
    }
    std::shared_ptr<JBagControl> bag() {
        auto b = ctrl->BagControl();
        // Each call adds one more listener, so a test that calls bag() twice has two counters on
        // the same event.
        JDispatcher::getInstance()->addEvent(JEvent::UI_UPDATE, rt::fn([this] { ++uiUpdates; }));
        return b;
    }
    // The ids of the owned items of every type, in bag order.
    static std::vector<int> ids(JBagControl& b) {
        std::vector<int> out;
        // Types 1 to 4 in order, so ids from a lower type always come first.
        for (int t = 1; t <= 4; ++t)
            for (const auto& i : b.getClothingByType(t)) out.push_back(i->id());
        return out;
    }
    // The owned items of an id, newest first, found by type (not through getClothing).
    static std::vector<JBagControl::ItemPtr> itemsOf(JBagControl& b, int id) {
        std::vector<JBagControl::ItemPtr> out;
        for (int t = 1; t <= 4; ++t)
            for (const auto& i : b.getClothingByType(t))
                if (i->id() == id) out.push_back(i);
        return out;
    }
    // The bag record as local storage holds it; it stays nullish until the bag first saves.
    rt::Value saved() { return ctrl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_BAG); }
    static std::vector<int> listOf(const rt::Value& record) {
        std::vector<int> out;
        for (const auto& v : record["list"].asArray()->toVector()) out.push_back(v.toInt32());
        return out;
    }
    // The same storage read afresh, as at the next start.
    void restart() {
        startSystem();
        // Zeroed so that events from before the restart are not counted.
        uiUpdates = 0;
    }
};

// 60 is initmoney from the config, and 1001's type, frame, price and icon come from item(1001, 1,
// 100, 2); filling the bag neither saves nor announces anything.
TEST_F(BagTest, AFirstStartHoldsTheInitialClothesAndMoneyAndWritesNothing) {
    auto b = bag();
    b->initBag();
    EXPECT_EQ(b->money(), 60);
    EXPECT_EQ(b->clothinhTotal(), 2);
    ASSERT_TRUE(b->getClothing(1001));
    EXPECT_EQ(b->getClothing(1001)->clothingType(), 1);
    EXPECT_EQ(b->getClothing(1001)->frame(), 2);
    EXPECT_EQ(b->getClothing(1001)->money(), 100);
    EXPECT_EQ(b->getClothing(1001)->icon(), "icon_1001");
    EXPECT_TRUE(b->getClothing(1001)->isBuy());
    EXPECT_EQ(b->getClothing(1002), nullptr);
    EXPECT_TRUE(saved().isNullish());
    EXPECT_EQ(uiUpdates, 0);
}

TEST_F(BagTest, APurchaseAtExactlyThePriceStoresTheItemAndTheBalanceAndAnnouncesItOnce) {
    auto b = bag();
    b->initBag();
    int seenMoney = -1;
    // A second listener reads the stored balance at the moment the event fires.
    JDispatcher::getInstance()->addEvent(JEvent::UI_UPDATE, rt::fn([&] { seenMoney = saved()["money"].toInt32(); }));
    // 4001 costs 10: 60 - 10 = 50.
    ASSERT_TRUE(b->buyClothing(4001));
    EXPECT_EQ(uiUpdates, 1);
    EXPECT_EQ(seenMoney, 50) << "the record is stored before the event";
    ASSERT_TRUE(b->buyClothing(1002));  // 50 coins for 50
    EXPECT_EQ(b->money(), 0);
    EXPECT_EQ(uiUpdates, 2);
    auto record = saved();
    EXPECT_EQ(record["money"].toInt32(), 0);
    // The initial items come out reversed (2001, 1001), and purchases follow in the order they
    // were bought.
    EXPECT_EQ(listOf(record), (std::vector<int>{2001, 1001, 4001, 1002}));

    // One coin short: nothing changes, nothing is said.
    EXPECT_FALSE(b->buyClothing(1003));
    EXPECT_EQ(b->getClothing(1003), nullptr);
    EXPECT_EQ(uiUpdates, 2);
    EXPECT_EQ(listOf(saved()), (std::vector<int>{2001, 1001, 4001, 1002}));
}

TEST_F(BagTest, BuyingAnItemTheBagHoldsChargesNothing) {
    auto b = bag();
    b->initBag();
    ASSERT_TRUE(b->buyClothing(1002));
    // 60 - 50 = 10 left.
    ASSERT_EQ(b->money(), 10);
    EXPECT_TRUE(b->buyClothing(1002)) << "a second dialog for the same item";
    EXPECT_EQ(b->money(), 10);
    // The second purchase adds no item and sends no event: 2 initial items + 1 bought = 3.
    EXPECT_EQ(b->clothinhTotal(), 3);
    EXPECT_EQ(uiUpdates, 1);
}

TEST_F(BagTest, EachSaveAndReloadReversesTheBagOrder) {
    auto b = bag();
    b->initBag();
    // Any change of money saves the whole record, here with list 2001, 1001.
    b->addMoney(5);
    EXPECT_EQ(listOf(saved()), (std::vector<int>{2001, 1001}));
    restart();
    auto again = bag();
    again->initBag();
    // 60 from the first start plus 5 added.
    EXPECT_EQ(again->money(), 65);
    // Adding zero still saves, which exposes the order after one reload: reversed back to 1001,
    // 2001.
    again->addMoney(0);
    EXPECT_EQ(listOf(saved()), (std::vector<int>{1001, 2001}));
    // The latest of two items of one id answers; both count.
    again->pushClothing(1003);
    auto first = again->getClothing(1003);
    again->pushClothing(1003);
    EXPECT_NE(again->getClothing(1003), first);
    EXPECT_EQ(again->clothinhTotal(), 4);
    // 1003 and 1001 are both type 1, so they precede 2001; the two 1003s come first as the newest.
    EXPECT_EQ(ids(*again), (std::vector<int>{1003, 1003, 1001, 2001})) << "newest first within a type";
}

// Each case writes a saved record with money 5, sets the edition, restarts, and fills the bag. It
// pushes ids, optionally fills it again, then counts each id by scanning types and checks that
// getClothing returns the first match.
TEST_F(BagTest, AnIdFindsTheNewestOfItsItemsThroughLoadsPushesAndReloads) {
    struct Case {
        const char* name;
        bool fullEdition;
        std::vector<int> saved;   // the list of the saved record
        std::vector<int> pushed;  // added after the bag is filled
        bool reload;              // the bag filled again afterwards
        std::vector<std::pair<int, size_t>> owned;  // id, how many items of it
    } cases[] = {
        {"saved duplicates", false, {1001, 1003, 1003, 1001}, {}, false, {{1001, 2}, {1003, 2}, {1002, 0}, {2001, 0}}},
        {"pushed after loading", false, {1001}, {1003, 1002, 1003}, false, {{1001, 1}, {1002, 1}, {1003, 2}, {2001, 0}}},
        {"a saved id pushed again", false, {1002, 2001}, {2001}, false, {{1002, 1}, {2001, 2}}},
        {"a reload forgets what was pushed", false, {1001, 2001}, {1003, 1001}, true, {{1001, 1}, {2001, 1}, {1003, 0}}},
        {"unknown ids are skipped", false, {9999, 1002, 9999}, {}, false, {{1002, 1}, {9999, 0}}},
        {"the full edition", true, {}, {1003, 4001}, false, {{1001, 1}, {1003, 2}, {2001, 1}, {4001, 1}}},
        {"the full edition filled again", true, {}, {1003, 4001}, true, {{1003, 1}, {2001, 1}, {4001, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = rt::Array::make();
        for (int id : c.saved) list->push(id);
        // Written before restart so that the restarted system reads it.
        ctrl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_BAG, rt::Object::make({{"list", list}, {"money", 5}}));
        settings(c.fullEdition);
        restart();
        auto b = bag();
        b->initBag();
        for (int id : c.pushed) b->pushClothing(id);
        // A second fill of the same bag replaces what was pushed with the state read from storage.
        if (c.reload) b->initBag();
        for (const auto& [id, count] : c.owned) {
            SCOPED_TRACE(id);
            const auto items = itemsOf(*b, id);
            ASSERT_EQ(items.size(), count);
            // An id with no items must give null rather than a stale pointer.
            if (count == 0) {
                EXPECT_EQ(b->getClothing(id), nullptr);
            } else {
                ASSERT_NE(b->getClothing(id), nullptr);
                EXPECT_EQ(b->getClothing(id), items.front()) << "the newest item of the id";
            }
        }
    }
}

TEST_F(BagTest, TheFullEditionOwnsEveryItemWithNoMoneyAndIgnoresTheSave) {
    auto b = bag();
    b->initBag();
    // The save now holds 60 + 500 = 560, which the full edition must ignore.
    b->addMoney(500);
    restart();
    settings(true);
    auto full = bag();
    full->initBag();
    EXPECT_EQ(full->money(), 0);
    // Types are counted (three here), so type 3, which has no item, is passed over.
    // Added from the last record to the first: within a type the first record is the newest.
    EXPECT_EQ(ids(*full), (std::vector<int>{1001, 1002, 1003, 2001}));
}

// A list stored as a string is reported in a trace line naming LOCAL_DATA_BAG. The money still
// loads (42) and the bag falls back to the initial clothes.
TEST_F(BagTest, ADamagedRecordIsReportedAndPlayGoesOn) {
    ctrl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_BAG, rt::Object::make({{"list", "1001"}, {"money", 42}}));
    restart();
    auto b = bag();
    b->initBag();
    EXPECT_EQ(b->money(), 42);
    EXPECT_EQ(b->clothinhTotal(), 2) << "the initial clothes";
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](auto& l) { return l.find("LOCAL_DATA_BAG") != std::string::npos; }));

    ctrl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_BAG,
                                   rt::Object::make({{"list", rt::Array::make({1001, 9999})}, {"money", 1}}));
    restart();
    auto again = bag();
    again->initBag();
    // Unknown id 9999 is dropped and named in a trace line, while 1001 still loads.
    EXPECT_EQ(ids(*again), (std::vector<int>{1001}));
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](auto& l) { return l.find("9999") != std::string::npos; }));
}

}  // namespace
