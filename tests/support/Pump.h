#pragma once
// Driving the frame loop from a test, on its virtual clock (never sleeping).
#include <functional>

namespace marbek::testing {

// Runs frames until `done` answers true or `maxFrames` frames have run, and
// answers `done()`. With networkWaitMs > 0, each frame first waits up to that
// long for a real socket to have news (loopback servers answer on their own
// threads); the clock the game reads stays virtual.
bool pumpUntil(const std::function<bool()>& done, int maxFrames = 600, int networkWaitMs = 0);

// The wait of a frame for news from a loopback server (LoopbackServer.h).
inline constexpr int kLoopbackWaitMs = 20;

// Runs exactly `frames` frames.
void pumpFrames(int frames);

}  // namespace marbek::testing
