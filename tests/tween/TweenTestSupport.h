#pragma once
// Shared fixture of the tweening tests: a fresh loop on the virtual clock and
// a fresh engine for every test; time moves only through frames.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rt/core/Function.h"
#include "rt/system/Clock.h"
#include "rt/system/Loop.h"
#include "tween/EngineReset.h"
#include "tween/ExtendedTween.h"
#include "tween/OverwriteManager.h"
#include "tween/Tween.h"
#include "tween/easing/Back.h"
#include "tween/easing/Elastic.h"

namespace marbek::testing {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        tween::resetEngineForTests();
    }
    void TearDown() override {
        rt::Loop::instance().resetForTests();
        tween::resetEngineForTests();
    }
    // Runs n frames (the first frame after a reset is at time 0).
    static void frames(int n) {
        for (int i = 0; i < n; ++i) rt::Loop::instance().pump();
    }
};

// A linear ease, so that expected values are plain fractions.
inline const rt::FunctionPtr& linear() {
    static const rt::FunctionPtr f = rt::fn([](double t, double b, double c, double d) { return c * t / d + b; });
    return f;
}

inline std::shared_ptr<rt::Object> obj(std::initializer_list<std::pair<const char*, rt::Value>> init) {
    return rt::Object::make(init);
}

// Tween vars counted in frames, eased linearly.
inline std::shared_ptr<rt::Object> frameVars(std::initializer_list<std::pair<const char*, rt::Value>> props) {
    auto v = obj(props);
    v->set("useFrames", true);
    v->set("ease", linear());
    return v;
}

inline double num(const rt::ObjectPtr& o, const char* key) { return o->get(key).toNumber(); }

// Records calls by name, in order.
struct CallLog {
    std::vector<std::string> calls;
    rt::FunctionPtr recorder(std::string name) {
        return rt::fn([this, name](const rt::Args&) { calls.push_back(name); });
    }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& c : calls) n += c == name;
        return n;
    }
};

}  // namespace marbek::testing
