/*
 * Installs the start-up hooks on GameEntry. Both the logo hook and the game-start hook call
 * through to GameManagerControl, and the ad wall is installed here as well.
 */
#include "game/flow/InstallGame.h"

#include "framework/system/GameEntry.h"
#include "framework/system/JControlManager.h"
#include "game/flow/JGameManagerControl.h"
#include "game/flow/JSaveAlert.h"
#include "game/ui/adwall/InstallAdWall.h"

namespace marbek {

void installGame() {
    GameEntry::createLogo = [](const std::shared_ptr<JControlManager>& ctrl) { ctrl->GameManagerControl()->createLogo(); };
    GameEntry::initGame = [](const std::shared_ptr<JControlManager>& ctrl) {
        // The texts are in, and nothing has saved yet.
        JSaveAlert::listen();
        ctrl->GameManagerControl()->initGame();
    };
    installAdWall();
}

}  // namespace marbek
