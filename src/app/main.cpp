// The program: the command line, then a window or headless run of the game.
#include "framework/data/JURLDatas.h"
#include "framework/system/StartGame.h"
#include "game/flow/InstallGame.h"
#include "native/NativeStandIns.h"
#include "rt/media/Options.h"
#include "rt/media/Runtime.h"

int main(int argc, char** argv) {
    return rt::runProgram(argc, argv, [](std::shared_ptr<rt::Stage> stage) {
        // The maker's servers live under --remote when one is given.
        marbek::JURLDatas::useRemote(rt::Options::current().remote);
        marbek::registerNativeStandIns();
        marbek::installGame();
        marbek::startGame(std::move(stage));
    });
}
