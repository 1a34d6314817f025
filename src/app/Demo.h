#pragma once
// A scene that shows what the runtime does until the game's start-up takes
// its place: bitmaps, a turning movie clip, Chinese and English text, and a
// button that answers a tap with a sound.
#include <memory>

namespace rt {
class Stage;
}

namespace marbek::app {

void startDemo(std::shared_ptr<rt::Stage> stage);

}  // namespace marbek::app
