// The program's entry point. Until the runtime can draw, it builds a small
// demonstration of the runtime's values and events and prints it.
#include <cstdio>

#include "rt/core/EventDispatcher.h"
#include "rt/core/Trace.h"

int main(int argc, char** argv) {
    auto d = std::make_shared<rt::EventDispatcher>();
    int frames = 0;
    auto onFrame = rt::fn([&frames](rt::Event&) { ++frames; });
    d->addEventListener(rt::Event::ENTER_FRAME, onFrame);
    for (int i = 0; i < 5; ++i) rt::EventDispatcher::broadcast(rt::Event::ENTER_FRAME);
    rt::trace("marbek runtime demo:", frames, "frames");
    return 0;
}
