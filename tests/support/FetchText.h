#pragma once
// A GET through the runtime's own loader, as the game fetches a remote file,
// for tests that ask a loopback server something on the side.
#include <string>

namespace marbek::testing {

// The text `url` answers, running frames (each waiting for the network)
// until the request ends; empty when it fails or no answer comes in
// `maxFrames` frames.
std::string fetchText(const std::string& url, int maxFrames = 2000);

}  // namespace marbek::testing
