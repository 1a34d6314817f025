/*
 * Resolves each simulated network's Fill setting. Test overrides live in a function-local static
 * map keyed by the lower-cased network name, and they win over the command line's ads options.
 * Both sources look up the exact name first and then the "" default entry, and the result falls
 * back to Fill. setFill and resetFills edit the test map. parse and name convert between the three
 * words and Fill.
 */
#include "native/adnet/AdFill.h"

#include <map>

#include "rt/core/Value.h"
#include "rt/shell/Options.h"
#include "rt/system/ResetStatic.h"

namespace marbek::adnet {

namespace {

std::map<std::string, Fill>& testFills() {
    static std::map<std::string, Fill> fills;
    return fills;
}

}  // namespace

Fill AdFill::forNetwork(const std::string& network) {
    const std::string key = rt::asciiLower(network);
    const auto& tests = testFills();
    // A test entry for this exact network is checked before any default, so a test can single out
    // one network.
    if (auto it = tests.find(key); it != tests.end()) return it->second;
    if (auto it = tests.find(""); it != tests.end()) return it->second;
    const auto& ads = rt::Options::current().ads;
    // Example: with no test entries and ads {"baidu":"fail", "":"slow"}, "GDT" misses under "gdt"
    // and takes "slow". A word that does not parse is skipped and lookup moves on to the default.
    for (const std::string& k : {key, std::string()}) {
        if (auto it = ads.find(k); it != ads.end()) {
            if (auto f = parse(it->second)) return *f;
        }
    }
    return Fill::Fill;
}

void AdFill::setFill(const std::string& network, Fill fill) { testFills()[rt::asciiLower(network)] = fill; }

void AdFill::resetFills() { testFills().clear(); }

namespace {
// Registers resetFills with an rt::ResetStatic.
const rt::ResetStatic resetsFills{&AdFill::resetFills};
}  // namespace

double AdFill::answerDelayMs(Fill fill) { return fill == Fill::Slow ? kSlowDelayMs : kFillDelayMs; }

std::optional<Fill> AdFill::parse(const std::string& word) {
    const std::string w = rt::asciiLower(word);
    if (w == "fill") return Fill::Fill;
    if (w == "fail") return Fill::Fail;
    if (w == "slow") return Fill::Slow;
    return std::nullopt;
}

const char* AdFill::name(Fill fill) {
    switch (fill) {
        case Fill::Fill: return "fill";
        case Fill::Fail: return "fail";
        case Fill::Slow: return "slow";
    }
    // Reached only for a value outside the enum.
    return "fill";
}

}  // namespace marbek::adnet
