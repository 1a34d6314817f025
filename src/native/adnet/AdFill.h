#pragma once
// How a simulated ad network answers its ad requests, per network.
//
//   fill   an ad arrives after a short delay (kFillDelayMs)
//   fail   the request fails after the same short delay ("no fill")
//   slow   an ad arrives, but only after a long delay (kSlowDelayMs)
//
// The setting comes from the command line (`--ads`, see rt/shell/Options.h):
// "fill", "fail" or "slow" for every network, or a list such as
// "baidu=fail,gdt=slow" (a bare word in the list is the default of the
// networks it does not name). Tests set it through setFill, which wins over
// the command line until resetFills(). Network names are compared without
// regard to case. The default is fill.
#include <optional>
#include <string>

namespace marbek::adnet {

enum class Fill { Fill, Fail, Slow };

constexpr double kFillDelayMs = 800;   // an ordinary network round trip
constexpr double kSlowDelayMs = 8000;  // long enough for a game to give up waiting

class AdFill {
public:
    // The setting of a network: a test's setFill for it, else the test's
    // default (network ""), else the command line's, else Fill.
    static Fill forNetwork(const std::string& network);
    // Test seam: network "" sets the default of every network.
    static void setFill(const std::string& network, Fill fill);
    // Forgets the tests' settings; every reset of the loop does it too.
    static void resetFills();

    // How long a request of a network with that setting waits for its answer.
    static double answerDelayMs(Fill fill);

    // "fill", "fail", "slow" (any case) to a Fill; nothing for any other word.
    static std::optional<Fill> parse(const std::string& word);
    static const char* name(Fill fill);
};

}  // namespace marbek::adnet
