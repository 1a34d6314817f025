/*
 * Steps the runtime loop from tests, one pump() per frame, optionally letting real sockets deliver
 * before each frame.
 */
#include "support/Pump.h"

#include "rt/net/Fetch.h"
#include "rt/system/Loop.h"

namespace marbek::testing {

bool pumpUntil(const std::function<bool()>& done, int maxFrames, int networkWaitMs) {
    // done is checked before each frame, so a condition that is already true runs none.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        if (networkWaitMs > 0) rt::net::waitForNetwork(networkWaitMs);
        rt::Loop::instance().pump();
    }
    return done();
}

void pumpFrames(int frames) {
    for (int i = 0; i < frames; ++i) rt::Loop::instance().pump();
}

}  // namespace marbek::testing
