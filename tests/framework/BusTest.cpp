// The game's event bus.
#include <gtest/gtest.h>

#include <string>

#include "framework/system/JAbsControl.h"
#include "framework/system/JAbstractClass.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"

using namespace marbek;

namespace {

// Reaches the bus the way game classes do, through JAbstractClass.
class Client : public JAbstractClass {
    MARBEK_CLASS("com.vornis.marbek.ctrl", Client)

public:
    // Public wrappers, so the test can drive the bus through the same inherited helpers that game
    // classes call on themselves.
    void on(const std::string& t, const rt::FunctionPtr& f) { addJEventListener(t, f); }
    void off(const std::string& t, const rt::FunctionPtr& f) { removeJEventListener(t, f); }
    void send(const std::string& t) { dispatcherJEvent(t); }
};

// Shows that removals made during a delivery do not skip later listeners, and that a listener
// added during a delivery waits for the next one.
TEST(Bus, SubscriptionOrderDuplicatesAndSelfRemovalDuringDelivery) {
    auto c = std::make_shared<Client>();
    const std::string type = "BUS_TEST_ORDER";
    std::string log;
    rt::FunctionPtr first, second, third, late;
    late = rt::fn([&] { log += "L"; });
    first = rt::fn([&] {
        log += "1";
        c->off(type, first);  // leaves at its first delivery
    });
    second = rt::fn([&] {
        log += "2";
        c->off(type, second);
        c->on(type, late);  // first hears the next delivery
    });
    third = rt::fn([&](JEvent& e) {
        log += "3";
        // send passes no payload, so the event carries a null object.
        EXPECT_TRUE(e.object.isNull());
        EXPECT_EQ(e.type(), type);
    });
    // The order of subscription is the order of delivery.
    c->on(type, first);
    c->on(type, second);
    c->on(type, third);
    c->on(type, first);  // the same function again: ignored
    c->send(type);
    // first and second left during this delivery, yet third still ran; late was added mid-delivery
    // and was not called.
    EXPECT_EQ(log, "123");
    log.clear();
    c->send(type);
    // Only third and late remain, heard in the order they were added.
    EXPECT_EQ(log, "3L");
    c->off(type, third);
    c->off(type, late);
    log.clear();
    c->send(type);
    // Once both are removed, a delivery calls nothing.
    EXPECT_EQ(log, "");
}

TEST(Bus, DeliveryIsSynchronousWithThePayload) {
    auto bus = JDispatcher::getInstance();
    rt::Value seen;
    auto f = rt::fn([&](JEvent& e) { seen = e.object; });
    // The dispatcher is shared by every test, so f is removed before the test ends.
    bus->addEvent(JEvent::UI_UPDATE, f);
    bus->dispatcherEvent(JEvent::UI_UPDATE, 7);
    EXPECT_EQ(seen, rt::Value(7));  // already delivered when the call returns
    bus->removeEvent(JEvent::UI_UPDATE, f);
    bus->removeEvent(JEvent::UI_UPDATE, f);  // removing twice does nothing
}

// A clone keeps the type and refers to the same payload object, and both flags are false. The
// dispatcher can only be built through getInstance.
TEST(Bus, EventCloneAndSingletonKey) {
    JEvent e(JEvent::AD_READY);
    auto payload = rt::Object::make();
    e.object = payload;
    auto copy = std::dynamic_pointer_cast<JEvent>(e.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), "AD_READY");
    EXPECT_EQ(copy->object, rt::Value(payload));
    EXPECT_FALSE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
    // Every call to getInstance returns the same pointer.
    EXPECT_EQ(JDispatcher::getInstance(), JDispatcher::getInstance());
    try {
        // Building one directly with a null key throws rt::Error with that text.
        JDispatcher stray(nullptr);
        FAIL() << "constructed without a key";
    } catch (const rt::Error& err) {
        EXPECT_STREQ(err.what(), "NO!com.vornis.marbek.event::JDispatcher");
    }
}

}  // namespace

// A controller with bound listeners on two types.
class Listening : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", Listening)

public:
    int heard = 0;
    void onEvent(JEvent&) { ++heard; }
    // Binds the same method under two types, so one deleteMe must clear two entries.
    void listen(const std::string& a, const std::string& b) {
        addJEventListener(a, RT_METHOD(Listening, onEvent));
        addJEventListener(b, RT_METHOD(Listening, onEvent));
    }
};

// The bus must not keep a listener alive for a dead owner. The bound method's owner is bound, and
// the lambda's owner is set by setOwner.
TEST(Bus, AListenerWhoseObjectDiedIsDroppedAtTheNextDelivery) {
    auto bus = JDispatcher::getInstance();
    const std::string type = "BUS_TEST_DEAD";
    auto bound = std::make_shared<Listening>();
    auto captured = std::make_shared<Listening>();
    std::weak_ptr<Listening> weakCaptured = captured;
    int lambdaHeard = 0;
    auto lambda = rt::fn([weakCaptured, &lambdaHeard](JEvent&) {
        if (weakCaptured.lock()) ++lambdaHeard;
    });
    // The lambda's owner is captured, not the object whose weak pointer it checks.
    lambda->setOwner(captured);
    bus->addEvent(type, rt::method(bound, &Listening::onEvent));
    bus->addEvent(type, lambda);
    bus->dispatcherEvent(type);
    EXPECT_EQ(bound->heard, 1);
    EXPECT_EQ(lambdaHeard, 1);

    // This relies on rt::method giving back the same function for the same object and method. A
    // new one would expire at once and fail the check below.
    std::weak_ptr<rt::Function> boundFn = rt::method(bound, &Listening::onEvent);
    std::weak_ptr<rt::Function> lambdaFn = lambda;
    lambda.reset();
    bound.reset();
    // The lambda's owner dies here. From now on only the bus holds the two functions.
    captured.reset();
    // Only the bus still holds the two functions; delivering lets them go.
    ASSERT_FALSE(boundFn.expired());
    ASSERT_FALSE(lambdaFn.expired());
    bus->dispatcherEvent(type);
    EXPECT_TRUE(boundFn.expired()) << "the dead object's method stays on the bus";
    EXPECT_TRUE(lambdaFn.expired()) << "the dead owner's lambda stays on the bus";
    // Whether or not the lambda ran again, its weak check finds captured gone, so the count stays
    // 1.
    EXPECT_EQ(lambdaHeard, 1);
}

// deleteMe removes every listener owned by leaving, across both types. It leaves staying's
// listeners and the unowned lambda in place.
TEST(Bus, DeleteMeLeavesTheBusForEveryTypeAndOnlyForItself) {
    auto bus = JDispatcher::getInstance();
    auto leaving = std::make_shared<Listening>();
    auto staying = std::make_shared<Listening>();
    leaving->listen("BUS_TEST_A", "BUS_TEST_B");
    staying->listen("BUS_TEST_A", "BUS_TEST_B");
    int plain = 0;
    auto unowned = rt::fn([&plain] { ++plain; });
    bus->addEvent("BUS_TEST_A", unowned);

    leaving->deleteMe();  // still alive: held here
    bus->dispatcherEvent("BUS_TEST_A");
    bus->dispatcherEvent("BUS_TEST_B");
    EXPECT_EQ(leaving->heard, 0);
    EXPECT_EQ(staying->heard, 2);
    EXPECT_EQ(plain, 1) << "a listener that names no owner stays until removed";
    // Clean-up, because the dispatcher outlives this test.
    staying->deleteMe();
    bus->removeEvent("BUS_TEST_A", unowned);
}
