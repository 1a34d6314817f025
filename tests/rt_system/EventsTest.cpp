// The event classes: their data by name, clones and texts.
#include <gtest/gtest.h>

#include "rt/core/EventDispatcher.h"
#include "rt/system/ErrorEvent.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/InvokeEvent.h"
#include "rt/system/KeyboardEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"
#include "rt/system/StatusEvent.h"
#include "rt/system/TimerEvent.h"

namespace {

TEST(EventsTest, DataByNameSurvivesRedispatchAsAClone) {
    // Dispatching an event that was dispatched before sends a clone: every
    // class must carry its own data into the clone.
    std::vector<rt::EventPtr> events = {
        std::make_shared<rt::StatusEvent>("status", false, false, "AD_CLOSED", "interstitial"),
        std::make_shared<rt::ProgressEvent>("progress", false, false, 10, 20),
        std::make_shared<rt::IOErrorEvent>("ioError", false, false, "Error #2032: Stream Error. URL: x", 2032),
        std::make_shared<rt::SecurityErrorEvent>("securityError", false, false, "refused", 2048),
        std::make_shared<rt::ErrorEvent>("error", false, false, "oops", 7),
        std::make_shared<rt::HTTPStatusEvent>("httpStatus", false, false, 404),
        std::make_shared<rt::KeyboardEvent>("keyDown", true, true, 0, 16777238),
        std::make_shared<rt::InvokeEvent>("invoke", false, false, "/", std::vector<std::string>{"a"}),
        std::make_shared<rt::TimerEvent>("timer"),
    };
    // Row i goes with events[i]: the property read by name from each received event and the text
    // it must give. The arguments vector is written as "a". TimerEvent carries no data of its own,
    // so its type is checked instead.
    const char* fields[][2] = {{"code", "AD_CLOSED"}, {"bytesTotal", "20"}, {"errorID", "2032"}, {"text", "refused"},
                               {"errorID", "7"},      {"status", "404"},    {"keyCode", "16777238"},
                               {"arguments", "a"},    {"type", "timer"}};
    auto d = std::make_shared<rt::EventDispatcher>();
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        std::vector<std::string> seen;
        // Records the received object's class name with the field, so a clone of the wrong class
        // or one that lost its data shows up.
        auto l = rt::fn([&](const rt::Value& ev) {
            seen.push_back(ev.object()->className() + ":" + ev[fields[i][0]].toString());
        });
        d->addEventListener(e->type(), l);
        d->dispatchEvent(e);
        d->dispatchEvent(e);  // a clone this time
        // The listener captures `seen` by reference, and `seen` ends with this iteration, so the
        // listener must not stay on the dispatcher.
        d->removeEventListener(e->type(), l);
        const std::string expect = e->className() + ":" + fields[i][1];
        // Two equal entries: the first dispatch and its clone.
        EXPECT_EQ((std::vector<std::string>{expect, expect}), seen);
    }
}

// Text form: type, bubbles, cancelable, then eventPhase, which is 0 for an event never dispatched,
// then the class's own fields. String fields are quoted and numbers are bare.
TEST(EventsTest, TextForms) {
    EXPECT_EQ("[StatusEvent type=\"status\" bubbles=false cancelable=false eventPhase=0 code=\"c\" level=\"l\"]",
              rt::StatusEvent("status", false, false, "c", "l").toString());
    EXPECT_EQ("[IOErrorEvent type=\"ioError\" bubbles=false cancelable=false eventPhase=0 text=\"gone\" errorID=2032]",
              rt::IOErrorEvent("ioError", false, false, "gone", 2032).toString());
    EXPECT_EQ("[ProgressEvent type=\"progress\" bubbles=false cancelable=false eventPhase=0 bytesLoaded=5 bytesTotal=10]",
              rt::ProgressEvent("progress", false, false, 5, 10).toString());
}

}  // namespace
