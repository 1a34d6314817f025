// The model on the real model library: the starting outfit, putting on and
// taking off with the save record, the reset, restarts and the slides.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "framework/data/JLocalDatas.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/player/JPlayerDatas.h"
#include "game/player/ModelLayers.h"
#include "game/item/JItemClothing.h"

using namespace marbek;

namespace {

struct PlayerTest : marbek::testing::GameFixture {
    std::shared_ptr<JPlayerControl> player;
    std::shared_ptr<JBagControl> bag;

    // A start of play as the game flow makes it: the bag, then the model.
    void play() {
        start({"2_Model.swf"});
        JPlayerDatas::rolePoint = rt::Point::make(120, 45);
        bag = ctrl->BagControl();
        bag->initBag();
        player = ctrl->PlayerControl();
        player->initPlayer();
    }

    // The frame the model shows for a type (its first layer).
    int shown(int type) const {
        auto clips = typeClips(*player->model(), type);
        return clips.empty() ? -1 : clips.front()->currentFrame();
    }
    int frameOf(int id) const { return bag->getClothing(id)->frame(); }
    int typeOf(int id) const { return bag->getClothing(id)->clothingType(); }

    // Every type the model draws that shows anything but frame 1.
    std::vector<int> typesWorn() const {
        std::vector<int> worn;
        for (int t = 1; t <= 12; ++t)
            if (shown(t) > 1) worn.push_back(t);
        return worn;
    }
};

std::vector<int> initialIds() {
    std::vector<int> ids;
    for (const auto& t : JGameConfig::INITCLOTHES()) ids.push_back(rt::Value(t).toInt32());
    return ids;
}

TEST_F(PlayerTest, ANewGameWearsTheInitialOutfitAtTheAnchorAndSavesNothing) {
    play();
    auto model = player->model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parent(), ctrl->CtnControl()->roleLayer());
    EXPECT_EQ(model->x(), 120);
    EXPECT_EQ(model->y(), 45);
    const auto ids = initialIds();
    ASSERT_FALSE(ids.empty());
    std::vector<int> types;
    for (int id : ids) {
        EXPECT_EQ(shown(typeOf(id)), frameOf(id)) << "item " << id;
        EXPECT_EQ(player->clothesId()->getIndex(typeOf(id)).toInt32(), id);
        types.push_back(typeOf(id));
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(typesWorn(), types);
    for (const auto& c : model->children())
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(c)) EXPECT_FALSE(clip->isPlaying()) << c->name();
    EXPECT_TRUE(savedRecord(JLocalDatas::LOCAL_DATA_PLAYER).isNullish());
}

TEST_F(PlayerTest, ChangesToggleAreSavedAndSurviveARestartEvenWhenTakenOff) {
    play();
    const int hair = initialIds().front();
    const int type = typeOf(hair);
    // a second item of the same type the bag holds
    int other = 0;
    for (const auto& item : bag->getClothingByType(type))
        if (item->id() != hair) other = item->id();
    ASSERT_NE(other, 0) << "the initial bag should hold two items of type " << type;

    player->changeClothing(type, other);
    EXPECT_EQ(shown(type), frameOf(other));
    EXPECT_EQ(savedRecord(JLocalDatas::LOCAL_DATA_PLAYER).at(type).toInt32(), other);
    player->changeClothing(type, other);  // the same item again: off
    EXPECT_EQ(shown(type), 1);
    EXPECT_EQ(savedRecord(JLocalDatas::LOCAL_DATA_PLAYER).at(type).toInt32(), other);

    // an item the bag does not hold is recorded but neither shown nor saved
    player->changeClothing(type, 999999);
    EXPECT_EQ(shown(type), 1);
    EXPECT_EQ(player->clothesId()->getIndex(type).toInt32(), 999999);
    EXPECT_EQ(savedRecord(JLocalDatas::LOCAL_DATA_PLAYER).at(type).toInt32(), other);

    play();  // a restart on the same storage
    EXPECT_EQ(shown(type), frameOf(other)) << "the item last chosen is worn again";
    for (int id : initialIds())
        if (typeOf(id) != type) EXPECT_EQ(shown(typeOf(id)), frameOf(id));
}

TEST_F(PlayerTest, ResetTakesEverythingOffAndTheNextStartWearsNothing) {
    play();
    player->reset();
    EXPECT_TRUE(typesWorn().empty());
    auto saved = savedRecord(JLocalDatas::LOCAL_DATA_PLAYER);
    // the store reads an empty array back as "no record": both mean nothing worn
    EXPECT_TRUE(saved.isNullish() || (saved.isArray() && saved.asArray()->length() == 0));
    EXPECT_EQ(player->clothesId()->length(), 0u);

    play();
    EXPECT_TRUE(typesWorn().empty()) << "the initial outfit came back after a reset";
}

TEST_F(PlayerTest, InitialClothesTheBagDoesNotHoldAreSkippedWithOneLine) {
    // Settings naming an item that is not among the initial clothing.
    auto text = marbek::testing::readText(marbek::testing::assetDir() + "/xml/gameconfig.xml");
    const std::string from = "<initclothes>";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + from.size(), "777777,");
    replaced[JEmbedClassPbjData::keyOf("gameconfig")] = text;

    auto lines = errorLines([&] { play(); });
    ASSERT_EQ(JGameConfig::INITCLOTHES().front(), "777777");
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("777777") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    for (int id : initialIds())
        if (id != 777777) EXPECT_EQ(shown(typeOf(id)), frameOf(id)) << "the rest of the outfit is worn";
}

TEST_F(PlayerTest, SlidesAddUp) {
    play();
    player->moveIn();
    run(600);
    EXPECT_NEAR(player->model()->x(), 70, 0.01);
    player->moveIn();
    run(600);
    EXPECT_NEAR(player->model()->x(), 20, 0.01);
    player->moveOut();
    run(600);
    EXPECT_NEAR(player->model()->x(), 70, 0.01);
    EXPECT_EQ(player->model()->y(), 45);
}

}  // namespace
