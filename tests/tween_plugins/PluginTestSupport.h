#pragma once
// Shared helpers of the plug-in tests: the engine's fixture with the
// extended tween class set up (all plug-ins registered), linear frame-based
// tweens, and access to the plug-in behind a key.
#include <memory>

#include "tween/TweenTestSupport.h"
#include "tween/TweenPlugin.h"

namespace marbek::testing {

class PluginsTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        tween::ExtendedTween::initClass();
    }
    // A linear tween of `frames` frames: after k frames the eased ratio is k / frames.
    static tween::ExtendedTweenPtr linearTween(const rt::ObjectPtr& target, double frameCount, const char* key,
                                               const rt::Value& value,
                                               std::initializer_list<std::pair<const char*, rt::Value>> extra = {}) {
        auto v = obj(extra);
        v->set(key, value);
        v->set("useFrames", true);
        if (!v->has("ease")) v->set("ease", linear());
        return tween::ExtendedTween::to(rt::Value(target), frameCount, rt::Value(v));
    }
};

// The plug-in that handles `name` in the tween, or null when the key went to
// an ordinary property (or the tween has not initialised yet).
template <class P = tween::TweenPlugin>
P* pluginFor(const tween::Tween& tw, const char* name) {
    const tween::PropTweenPtr* pt = tw.propTweenLookup.find(name);
    if (!pt || !(*pt)->isPlugin) return nullptr;
    return dynamic_cast<P*>((*pt)->plugin());
}

}  // namespace marbek::testing
