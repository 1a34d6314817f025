#pragma once
// The runtime as a fresh start of the program finds it, from construction to
// destruction: the loop is reset on the way in (no stage, the media hooks in
// place, the folders of the environment...) and again on the way out, so
// nothing of the scene is left to the next test. Made a base class, it comes
// before the members that build the scene (the stage among them).
#include "rt/system/Loop.h"

namespace marbek::testing {

struct FreshRuntime {
    FreshRuntime() { rt::Loop::instance().resetForTests(); }
    ~FreshRuntime() { rt::Loop::instance().resetForTests(); }
    FreshRuntime(const FreshRuntime&) = delete;
    FreshRuntime& operator=(const FreshRuntime&) = delete;
};

}  // namespace marbek::testing
