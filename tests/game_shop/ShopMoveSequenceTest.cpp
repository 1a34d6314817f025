// Move sequences on their own: one object a frame in list order, the
// completion right after the last has started, and the ends that must never
// read past the list.
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/shop/ShopMoveSequence.h"
#include "rt/display/Sprite.h"

using marbek::ShopMoveSequence;

namespace {

struct Recorder {
    std::vector<std::pair<rt::DisplayObject*, int>> started;
    ShopMoveSequence::Starter starter() {
        return [this](const rt::DisplayObjectPtr& o, int kind) { started.push_back({o.get(), kind}); };
    }
};

std::vector<rt::DisplayObjectPtr> sprites(int n) {
    std::vector<rt::DisplayObjectPtr> out;
    for (int i = 0; i < n; ++i) out.push_back(rt::Sprite::make());
    return out;
}

}  // namespace

TEST(ShopMoveSequence, OneObjectAFrameThenTheCompletionInTheLastFrame) {
    ShopMoveSequence seq;
    Recorder rec;
    auto list = sprites(3);
    int completions = 0;
    size_t startedAtCompletion = 0;
    seq.initMove(ShopMoveSequence::OUT_TO_LEFT, list, rt::fn([&] {
                     ++completions;
                     startedAtCompletion = rec.started.size();
                 }));
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(seq.running());
        seq.move(rec.starter());
        ASSERT_EQ(rec.started.size(), size_t(frame));
        EXPECT_EQ(rec.started.back().first, list[size_t(frame - 1)].get());
        EXPECT_EQ(rec.started.back().second, ShopMoveSequence::OUT_TO_LEFT);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(startedAtCompletion, 3u);  // the last object had started before the completion ran
    EXPECT_FALSE(seq.running());
    EXPECT_EQ(seq.type(), 0);
    EXPECT_EQ(seq.index(), 0);
    seq.move(rec.starter());  // nothing runs any more
    EXPECT_EQ(rec.started.size(), 3u);
    EXPECT_EQ(completions, 1);
}

TEST(ShopMoveSequence, AnEmptyListEndsAtOnce) {
    ShopMoveSequence seq;
    int completions = 0;
    seq.initMove(ShopMoveSequence::IN_FROM_RIGHT, {}, rt::fn([&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq.running());
    Recorder rec;
    seq.move(rec.starter());
    EXPECT_TRUE(rec.started.empty());
    EXPECT_EQ(completions, 1);
    // Without a completion it simply ends.
    seq.initMove(ShopMoveSequence::IN_FROM_LEFT, {});
    EXPECT_FALSE(seq.running());
}

// A new sequence replaces the running one from its first object; the
// replaced one's completion is never called, and the shorter new list is not
// read past its end.
TEST(ShopMoveSequence, ASequenceReplacedMidwayStartsAfresh) {
    ShopMoveSequence seq;
    Recorder rec;
    auto first = sprites(5), second = sprites(1);
    int firstDone = 0, secondDone = 0;
    seq.initMove(ShopMoveSequence::OUT_TO_LEFT, first, rt::fn([&] { ++firstDone; }));
    seq.move(rec.starter());
    seq.move(rec.starter());
    seq.initMove(ShopMoveSequence::OUT_TO_RIGHT, second, rt::fn([&] { ++secondDone; }));
    for (int i = 0; i < 5; ++i) seq.move(rec.starter());
    ASSERT_EQ(rec.started.size(), 3u);
    EXPECT_EQ(rec.started[2].first, second[0].get());
    EXPECT_EQ(rec.started[2].second, ShopMoveSequence::OUT_TO_RIGHT);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

// The caller's list may be emptied while the sequence runs (a page moving
// its cells to the leaving list); the sequence goes on over what it was given.
TEST(ShopMoveSequence, KeepsItsOwnCopyOfTheList) {
    ShopMoveSequence seq;
    Recorder rec;
    auto list = sprites(3);
    const auto original = list;
    int done = 0;
    seq.initMove(ShopMoveSequence::IN_FROM_RIGHT, list, rt::fn([&] { ++done; }));
    list.clear();
    for (int i = 0; i < 3; ++i) seq.move(rec.starter());
    ASSERT_EQ(rec.started.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rec.started[i].first, original[i].get());
    EXPECT_EQ(done, 1);
}

// A completion may start the next sequence; that one runs in the frames after.
TEST(ShopMoveSequence, ACompletionMayStartTheNextSequence) {
    ShopMoveSequence seq;
    Recorder rec;
    auto a = sprites(1), b = sprites(2);
    int bDone = 0;
    seq.initMove(ShopMoveSequence::OUT_TO_LEFT, a, rt::fn([&] {
                     seq.initMove(ShopMoveSequence::IN_FROM_RIGHT, b, rt::fn([&] { ++bDone; }));
                 }));
    seq.move(rec.starter());
    EXPECT_TRUE(seq.running());
    EXPECT_EQ(seq.type(), ShopMoveSequence::IN_FROM_RIGHT);
    seq.move(rec.starter());
    seq.move(rec.starter());
    ASSERT_EQ(rec.started.size(), 3u);
    EXPECT_EQ(rec.started[1].first, b[0].get());
    EXPECT_EQ(bDone, 1);
}
