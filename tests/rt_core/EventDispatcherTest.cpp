/*
 * Tests the event dispatcher on its own, without display objects. It checks listener order by
 * priority and then by registration, and that the listener set is fixed when a delivery starts. It
 * checks that a throwing listener is logged while the others still run. It also covers capture,
 * target and bubble phases along Node parent chains, target and currentTarget, cloning on
 * redispatch, preventDefault, and weak listeners under the ENTER_FRAME broadcast. Tests that
 * capture log lines swap the trace sink through setTraceSink and put the previous sink back before
 * asserting.
 */
#include <gtest/gtest.h>

#include "rt/core/EventDispatcher.h"
#include "rt/core/Trace.h"

using rt::Event;
using rt::EventDispatcher;

namespace {

// A dispatcher with a parent, to build event paths without the display list.
struct Node : EventDispatcher {
    // Each node holds its parent strongly, so holding a leaf keeps its whole ancestor chain alive
    // for the test.
    std::shared_ptr<Node> parent;
    std::string name;
    // The dispatcher walks this chain to build the capture and bubble path; a null parent ends the
    // path at that node.
    std::shared_ptr<EventDispatcher> eventParent() const override { return parent; }
};

// Builds a named node, optionally under a parent, so a path such as leaf to mid to root is one
// line per level.
std::shared_ptr<Node> node(const std::string& name, std::shared_ptr<Node> parent = nullptr) {
    auto n = std::make_shared<Node>();
    n->name = name;
    n->parent = std::move(parent);
    return n;
}

}  // namespace

// Priority 5 runs before the default-priority listeners, and equal priorities run in the order
// they were added. Adding a listener that is already registered neither makes a second entry nor
// moves the first, so the log is "cab".
TEST(EventDispatch, PriorityThenOrderAndDuplicateAddIsOneListener) {
    auto d = std::make_shared<EventDispatcher>();
    std::string log;
    // rt::fn also accepts a lambda with no parameters; the event is simply not passed to it.
    auto a = rt::fn([&] { log += "a"; });
    auto b = rt::fn([&] { log += "b"; });
    auto c = rt::fn([&] { log += "c"; });
    d->addEventListener("x", a);
    d->addEventListener("x", b);
    d->addEventListener("x", c, false, 5);
    d->addEventListener("x", a);  // the same listener again: still one
    d->dispatchEvent("x");
    EXPECT_EQ(log, "cab");
    // Removal matches by function identity, and each rt::fn call makes a distinct function.
    d->removeEventListener("x", rt::fn([] {}));  // another function: nothing removed
    d->removeEventListener("x", c);
    log.clear();
    d->dispatchEvent("x");
    EXPECT_EQ(log, "ab");
    // a and b are still registered for "x"; nothing was ever added for "y".
    EXPECT_TRUE(d->hasEventListener("x"));
    EXPECT_FALSE(d->hasEventListener("y"));
}

// The listener list is taken as a snapshot when dispatch begins. A listener removed mid-delivery
// still runs if it comes later in the snapshot, and one added mid-delivery waits for the next
// dispatch.
TEST(EventDispatch, ChangesDuringDeliveryFollowTheSnapshot) {
    auto d = std::make_shared<EventDispatcher>();
    std::string log;
    // Declared before assignment so that self's lambda, which captures by reference, can remove
    // itself.
    rt::FunctionPtr self, later, added;
    added = rt::fn([&] { log += "n"; });
    later = rt::fn([&] { log += "l"; });
    self = rt::fn([&] {
        log += "s";
        d->removeEventListener("x", self);
        d->removeEventListener("x", later);  // still called in this delivery
        d->addEventListener("x", added);     // first called by the next dispatch
    });
    d->addEventListener("x", self);
    d->addEventListener("x", later);
    d->dispatchEvent("x");
    EXPECT_EQ(log, "sl");
    log.clear();
    d->dispatchEvent("x");
    // Only added is left, because self and later were both removed during the first delivery.
    EXPECT_EQ(log, "n");
}

// The error goes out through the trace sink as one line containing the quoted event type and the
// error message, and delivery continues to the next listener.
TEST(EventDispatch, ThrowingListenerIsLoggedAndOthersStillRun) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> lines;
    auto old = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    int after = 0;
    d->addEventListener("boom", rt::fn([] { throw rt::Error("bad"); }));
    d->addEventListener("boom", rt::fn([&] { ++after; }));
    d->dispatchEvent("boom");
    rt::setTraceSink(old);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"boom\""), std::string::npos);
    EXPECT_NE(lines[0].find("bad"), std::string::npos);
}

// eventPhase prints as 1 for capture, 2 at the target and 3 for bubbling.
TEST(EventDispatch, CaptureTargetBubbleOrderAndStopPropagation) {
    auto root = node("root");
    auto mid = node("mid", root);
    auto leaf = node("leaf", mid);
    std::string log;
    // The tag is captured by value because each call's argument goes away once rec returns.
    auto rec = [&](const std::string& tag) {
        return rt::fn([&log, tag](Event& e) {
            log += tag + std::to_string(int(e.eventPhase())) + " ";
        });
    };
    // Every node gets one capture listener (tag C) and one ordinary listener (tag B).
    for (auto& n : {root, mid, leaf}) {
        n->addEventListener("tap", rec(n->name + "C"), true);
        n->addEventListener("tap", rec(n->name + "B"), false);
    }
    // The second argument makes the event bubble.
    leaf->dispatchEvent("tap", true);
    EXPECT_EQ(log, "rootC1 midC1 leafB2 midB3 rootB3 ");  // no capture call at the target

    log.clear();
    leaf->dispatchEvent("tap", false);  // not bubbling: capture and target only
    EXPECT_EQ(log, "rootC1 midC1 leafB2 ");

    log.clear();
    // Priority 10 puts the stopper ahead of mid's capture recorder. stopPropagation lets the rest
    // of mid's listeners finish, but no later node is visited, so leaf and the bubble phase are
    // skipped.
    mid->addEventListener("tap", rt::fn([](Event& e) { e.stopPropagation(); }), true, 10);
    leaf->dispatchEvent("tap", true);
    EXPECT_EQ(log, "rootC1 midC1 ");  // mid's other capture listener still runs, nothing further
}

// target stays the node dispatched on, while currentTarget is the node whose listener is running.
TEST(EventDispatch, TargetAndCurrentTargetAndRedispatchClones) {
    auto root = node("root");
    auto leaf = node("leaf", root);
    std::shared_ptr<EventDispatcher> target, current;
    root->addEventListener("e", rt::fn([&](Event& e) {
        target = e.target();
        current = e.currentTarget();
    }));
    auto ev = std::make_shared<Event>("e", true);
    leaf->dispatchEvent(ev);
    EXPECT_EQ(target, leaf);
    EXPECT_EQ(current, root);
    // leaf will trigger "e" because root, on its path, listens for it; no node listens for
    // "other".
    EXPECT_TRUE(leaf->willTrigger("e"));
    EXPECT_FALSE(root->willTrigger("other"));
    // ev was already dispatched, so a clone is sent instead. The listener sees the clone's target,
    // root, while ev keeps leaf.
    root->dispatchEvent(ev);  // dispatched before: a clone goes out
    EXPECT_EQ(target, root);
    EXPECT_EQ(ev->target(), leaf);
}

// The third argument marks the event cancelable. dispatchEvent returns false only when a
// cancelable event had preventDefault called; otherwise the call is ignored and the result is
// true.
TEST(EventDispatch, PreventDefaultOnlyForCancelable) {
    auto d = std::make_shared<EventDispatcher>();
    d->addEventListener("c", rt::fn([](Event& e) { e.preventDefault(); }));
    EXPECT_FALSE(d->dispatchEvent("c", false, true));
    EXPECT_TRUE(d->dispatchEvent("c", false, false));
}

namespace {
// Derives from ScriptObject so that rt::method can bind onFrame to an instance.
struct Owner : rt::ScriptObject {
    int frames = 0;
    void onFrame(Event&) { ++frames; }
};
}  // namespace

// The fifth argument registers the listener weakly. broadcast reaches dispatchers that are on no
// display list.
TEST(EventDispatch, WeakListenerDoesNotKeepOwnerAliveAndEnterFrameIsBroadcast) {
    auto d = std::make_shared<EventDispatcher>();  // never on any display list
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> weak = owner;
    d->addEventListener(Event::ENTER_FRAME, rt::method(owner, &Owner::onFrame), false, 0, true);
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EXPECT_EQ(owner->frames, 2);
    // After the owner is gone, the weak listener no longer counts as registered, and broadcasting
    // past it does not throw.
    owner.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(d->hasEventListener(Event::ENTER_FRAME));
    EXPECT_NO_THROW(EventDispatcher::broadcast(Event::ENTER_FRAME));
}

// Broadcast follows the order in which the ENTER_FRAME listeners were registered, not the order
// the dispatchers were created: b was made second but registered first.
TEST(EventDispatch, BroadcastGoesInOrderOfRegistration) {
    std::string log;
    auto a = std::make_shared<EventDispatcher>();
    auto b = std::make_shared<EventDispatcher>();
    b->addEventListener(Event::ENTER_FRAME, rt::fn([&] { log += "b"; }));
    a->addEventListener(Event::ENTER_FRAME, rt::fn([&] { log += "a"; }));
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EXPECT_EQ(log, "ba");
}
