#pragma once
// The game flow's two entry points into start-up. The framework sits below the
// game and cannot name its controllers, so the program installs these from
// main (the game layer's installGame) before the system starts:
//   createLogo  once the display layers stand, before the first data file;
//   initGame    once the settings and the texts are in and parsed.
// Either may be empty (framework tests run the start-up without a game); a
// reset of the loop empties both.
#include <functional>
#include <memory>

namespace marbek {

class JControlManager;

struct GameEntry {
    using Hook = std::function<void(const std::shared_ptr<JControlManager>& ctrl)>;
    static Hook createLogo;
    static Hook initGame;
};

}  // namespace marbek
