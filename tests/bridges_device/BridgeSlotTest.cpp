// The bridge slot: when a new bridge is kept relative to its set-up, what a
// set-up that asks for the instance or throws leaves behind, releasing only
// the bridge the slot holds, and a runtime reset emptying it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/NativeSideTest.h"
#include "bridges/common/BridgeSlot.h"

namespace marbek::testing {
namespace {

// A bridge whose set-up looks at its slot, may ask for the instance itself,
// and may fail.
struct ToyBridge {
    static inline KeepMade keep = KeepMade::AfterSetUp;
    static inline bool askAgain = false;
    static inline bool fail = false;
    static inline int made = 0;

    ToyBridge() { ++made; }
    static std::shared_ptr<ToyBridge> getInstance() { return bridgeInstance<ToyBridge>(&ToyBridge::setUp, keep); }

    void setUp() {
        inSlotDuringSetUp = bridgeSlot<ToyBridge>().get() == this;
        if (askAgain) askedFor = getInstance().get();
        if (fail) throw std::runtime_error("no context");
    }

    bool inSlotDuringSetUp = false;
    const ToyBridge* askedFor = nullptr;
};

struct PlainBridge {};

class BridgeSlotTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        ToyBridge::askAgain = ToyBridge::fail = false;
        ToyBridge::made = 0;
    }
};

TEST_F(BridgeSlotTest, TheBridgeIsKeptBeforeOrAfterItsSetUpAsAsked) {
    struct Case {
        const char* name;
        KeepMade keep;
        bool inSlotDuringSetUp;
        bool keptAfterAFailedSetUp;
    } cases[] = {
        {"kept after the set-up", KeepMade::AfterSetUp, false, false},
        {"kept before the set-up", KeepMade::BeforeSetUp, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ToyBridge::keep = c.keep;
        auto first = ToyBridge::getInstance();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->inSlotDuringSetUp, c.inSlotDuringSetUp);
        EXPECT_EQ(ToyBridge::getInstance(), first) << "made once";
        EXPECT_EQ(ToyBridge::made, 1);

        rt::Loop::instance().resetForTests();
        ToyBridge::fail = true;
        EXPECT_THROW(ToyBridge::getInstance(), std::runtime_error);
        EXPECT_EQ(bridgeSlot<ToyBridge>() != nullptr, c.keptAfterAFailedSetUp);
        ToyBridge::fail = false;
        EXPECT_TRUE(ToyBridge::getInstance());
        EXPECT_EQ(ToyBridge::made, c.keptAfterAFailedSetUp ? 2 : 3) << "a failed set-up kept is not made again";
    }
}

TEST_F(BridgeSlotTest, ASetUpThatAsksForTheInstanceGetsTheBridgeBeingSetUp) {
    ToyBridge::keep = KeepMade::BeforeSetUp;
    ToyBridge::askAgain = true;
    auto bridge = ToyBridge::getInstance();
    EXPECT_EQ(bridge->askedFor, bridge.get());
    EXPECT_EQ(ToyBridge::made, 1);
}

TEST_F(BridgeSlotTest, ReleasingEmptiesTheSlotOnlyForTheBridgeItHolds) {
    auto old = bridgeInstance<PlainBridge>();
    releaseBridge(old.get());
    EXPECT_EQ(bridgeSlot<PlainBridge>(), nullptr);
    auto fresh = bridgeInstance<PlainBridge>();
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    releaseBridge(old.get());  // disposed again after it was replaced
    EXPECT_EQ(bridgeSlot<PlainBridge>(), fresh);

    rt::Loop::instance().resetForTests();
    EXPECT_EQ(bridgeSlot<PlainBridge>(), nullptr);
}

}  // namespace
}  // namespace marbek::testing
