// How the model shows a clothing type: one clip or numbered layers, each
// toggled on its own current frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/player/ModelLayers.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Timeline.h"

using namespace marbek;

namespace {

// A model whose children are clips of six frames with the given names.
std::shared_ptr<rt::MovieClip> modelWith(const std::vector<std::string>& names) {
    auto frames = std::make_shared<rt::Timeline>();
    for (int i = 0; i < 6; ++i) frames->addFrame();
    auto model = rt::MovieClip::make();
    for (const auto& n : names) {
        auto part = rt::MovieClip::make(frames);
        part->setName(n);
        part->stop();
        model->addChild(part);
    }
    return model;
}

std::map<std::string, int> framesOf(const rt::MovieClip& model) {
    std::map<std::string, int> out;
    for (const auto& c : model.children()) out[c->name()] = std::static_pointer_cast<rt::MovieClip>(c)->currentFrame();
    return out;
}

TEST(ModelLayers, WhichClipsATypeMoves) {
    struct Case {
        const char* what;
        std::vector<std::string> children;
        std::map<std::string, int> after;  // every child's frame after putting on frame 4 of type 2
    };
    const std::vector<Case> cases = {
        {"one clip", {"m_1", "m_2", "m_3"}, {{"m_1", 1}, {"m_2", 4}, {"m_3", 1}}},
        {"three layers", {"m_2_1", "m_2_2", "m_2_3", "m_20"}, {{"m_2_1", 4}, {"m_2_2", 4}, {"m_2_3", 4}, {"m_20", 1}}},
        {"a gap ends the layers", {"m_2_1", "m_2_3"}, {{"m_2_1", 4}, {"m_2_3", 1}}},
        {"the whole clip wins over layers", {"m_2_1", "m_2"}, {{"m_2_1", 1}, {"m_2", 4}}},
        {"no clip for the type", {"m_1", "m_2_2"}, {{"m_1", 1}, {"m_2_2", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = modelWith(c.children);
        toggleTypeFrame(*model, 2, 4);
        EXPECT_EQ(framesOf(*model), c.after);
    }
}

TEST(ModelLayers, TheSameItemTakesOffAndPutsOnAgainAndEachLayerDecidesAlone) {
    auto model = modelWith({"m_5_1", "m_5_2"});
    toggleTypeFrame(*model, 5, 3);
    EXPECT_EQ(framesOf(*model), (std::map<std::string, int>{{"m_5_1", 3}, {"m_5_2", 3}}));
    toggleTypeFrame(*model, 5, 3);
    EXPECT_EQ(framesOf(*model), (std::map<std::string, int>{{"m_5_1", 1}, {"m_5_2", 1}}));
    // another item replaces one that is worn
    toggleTypeFrame(*model, 5, 3);
    toggleTypeFrame(*model, 5, 6);
    EXPECT_EQ(framesOf(*model), (std::map<std::string, int>{{"m_5_1", 6}, {"m_5_2", 6}}));
    // a layer already showing the item goes off while the other comes on
    model->child<rt::MovieClip>("m_5_2")->gotoAndStop(2);
    toggleTypeFrame(*model, 5, 6);
    EXPECT_EQ(framesOf(*model), (std::map<std::string, int>{{"m_5_1", 1}, {"m_5_2", 6}}));
    EXPECT_FALSE(model->child<rt::MovieClip>("m_5_2")->isPlaying());
}

}  // namespace
