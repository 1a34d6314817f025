/*
 * Tests display containers: the added, removed, addedToStage and removedFromStage events,
 * reparenting, the child-order operations, the errors raised for misuse, and a child that outlives
 * its parent. TreeLog listens for all four tree events on chosen objects and records each as
 * "type:target@currentTarget". The stage test resets the Loop instance at its end.
 */
#include <gtest/gtest.h>

#include "rt/display/Display.h"
#include "rt/system/Loop.h"

using namespace rt;

namespace {

// Records "<type>:<name of currentTarget>" for the tree events.
struct TreeLog {
    // Entries are kept in the order the events arrive.
    std::vector<std::string> entries;
    void watch(const DisplayObjectPtr& d) {
        for (const char* type : {Event::ADDED, Event::REMOVED, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
            // The listener takes a Value and turns it into an Event with as<Event>. The casts to
            // DisplayObject hold because watch is only given display objects.
            d->addEventListener(type, fn([this](const Value& e) {
                auto ev = e.as<Event>();
                auto cur = std::static_pointer_cast<DisplayObject>(ev->currentTarget());
                auto target = std::static_pointer_cast<DisplayObject>(ev->target());
                entries.push_back(ev->type() + ":" + target->name() + "@" + cur->name());
            }));
        }
    }
};

SpritePtr named(const char* n) {
    auto s = Sprite::make();
    s->setName(n);
    return s;
}

}  // namespace

TEST(Container, TreeEventsBubbleAndReachTheWholeSubtree) {
    auto stage = Stage::create(100, 100);
    auto layer = named("layer");
    stage->addChild(layer);
    auto panel = named("panel");
    auto button = named("button");
    panel->addChild(button);
    TreeLog log;
    log.watch(layer);
    log.watch(panel);
    log.watch(button);

    // added bubbles from panel up to layer. addedToStage does not bubble but goes to panel and to
    // each of its descendants, each as its own target. button gets no added because its parent did
    // not change.
    layer->addChild(panel);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"added:panel@panel", "added:panel@layer",
                                                     "addedToStage:panel@panel", "addedToStage:button@button"}));
    log.entries.clear();
    // Removal mirrors adding: removed bubbles, and removedFromStage goes to every object in the
    // subtree. Afterwards panel has no parent and button has no stage.
    layer->removeChild(panel);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"removed:panel@panel", "removed:panel@layer",
                                                     "removedFromStage:panel@panel",
                                                     "removedFromStage:button@button"}));
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(button->stage(), nullptr);
    // Called at the end because this test created a stage.
    rt::Loop::instance().resetForTests();
}

// Adding a child that already has a parent first removes it from that parent, so it gets removed
// before added and the old parent is left empty.
TEST(Container, AddingAChildWithAParentTakesItFromTheOldParentFirst) {
    auto a = named("a");
    auto b = named("b");
    auto c = named("c");
    a->addChild(c);
    TreeLog log;
    log.watch(c);
    b->addChild(c);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"removed:c@c", "added:c@c"}));
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(c->parent(), b);
    // Adding an own child again moves it to the top without tree events.
    auto d = named("d");
    b->addChild(d);
    log.entries.clear();
    // Re-adding an existing child moves it to the top index without firing tree events.
    b->addChild(c);
    EXPECT_EQ(b->getChildIndex(c), 1);
    EXPECT_TRUE(log.entries.empty());
}

TEST(Container, OrderOperations) {
    auto p = Sprite::make();
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChild(c);
    // addChildAt inserts at index 1 and shifts c up, giving "abc".
    p->addChildAt(b, 1);
    auto order = [&] {
        std::string s;
        for (auto& ch : p->children()) s += ch->name();
        return s;
    };
    EXPECT_EQ(order(), "abc");
    // This moves a to the end (abc to bca), swapChildren exchanges b and a (bca to acb), and
    // swapChildrenAt swaps indexes 0 and 1 (acb to cab).
    p->setChildIndex(a, 2);
    EXPECT_EQ(order(), "bca");
    p->swapChildren(b, a);
    EXPECT_EQ(order(), "acb");
    p->swapChildrenAt(0, 1);
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_EQ(p->getChildByName("zzz"), nullptr);
    // contains is true for the container itself as well as for its children.
    EXPECT_TRUE(p->contains(p));
    EXPECT_TRUE(p->contains(b));
    // This removes from index 1 to the end, leaving only c, and each removed child's parent
    // becomes null.
    p->removeChildren(1);
    EXPECT_EQ(order(), "c");
    EXPECT_EQ(a->parent(), nullptr);
}

// p has one child, so 2 is past the end for addChildAt and 1 is past the end for getChildAt and
// setChildIndex. Cycles, self-adds and strangers throw ArgumentError, and null throws TypeError.
TEST(Container, MisuseRaisesTheRuntimeErrors) {
    auto p = Sprite::make();
    auto child = Sprite::make();
    auto grandchild = Sprite::make();
    auto stranger = Sprite::make();
    p->addChild(child);
    child->addChild(grandchild);
    struct Case {
        const char* what;
        std::function<void()> call;
        enum { Range, Argument, Type } kind;
    };
    const Case cases[] = {
        {"addChildAt past the end", [&] { p->addChildAt(stranger, 2); }, Case::Range},
        {"addChildAt negative", [&] { p->addChildAt(stranger, -1); }, Case::Range},
        {"getChildAt past the end", [&] { p->getChildAt(1); }, Case::Range},
        {"removeChildAt past the end", [&] { p->removeChildAt(5); }, Case::Range},
        {"setChildIndex past the end", [&] { p->setChildIndex(child, 1); }, Case::Range},
        {"removeChildren past the end", [&] { p->removeChildren(0, 3); }, Case::Range},
        {"add itself", [&] { p->addChild(p); }, Case::Argument},
        {"add an ancestor", [&] { grandchild->addChild(p); }, Case::Argument},
        {"add a parent to its child", [&] { child->addChild(p); }, Case::Argument},
        {"remove a stranger", [&] { p->removeChild(stranger); }, Case::Argument},
        {"index of a stranger", [&] { p->getChildIndex(stranger); }, Case::Argument},
        {"add null", [&] { p->addChild(nullptr); }, Case::Type},
    };
    // Each expected error type is checked in its own branch, since EXPECT_THROW takes a type, not
    // a value.
    for (const auto& c : cases) {
        switch (c.kind) {
            case Case::Range:
                EXPECT_THROW(c.call(), RangeError) << c.what;
                break;
            case Case::Argument:
                EXPECT_THROW(c.call(), ArgumentError) << c.what;
                break;
            case Case::Type:
                EXPECT_THROW(c.call(), TypeError) << c.what;
                break;
        }
    }
    // Nothing moved.
    EXPECT_EQ(p->numChildren(), 1);
    EXPECT_EQ(grandchild->parent(), child);
    EXPECT_EQ(stranger->parent(), nullptr);
}

// A child does not keep its parent alive. Once the parent is destroyed, both parent() and
// parentRaw() return null.
TEST(Container, ChildOutlivingItsParentForgetsIt) {
    auto child = Sprite::make();
    {
        auto p = Sprite::make();
        p->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->parentRaw(), nullptr);
}
