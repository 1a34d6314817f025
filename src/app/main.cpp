// The program: the command line, then a window or headless run of the game.
#include "framework/data/JURLDatas.h"
#include "framework/system/StartGame.h"
#include "game/flow/InstallGame.h"
#include "native/NativeStandIns.h"
#include "rt/shell/Options.h"
#include "rt/shell/Runtime.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // Large buffers (a decoded picture, a remote answer) come and go while
    // the game runs. The allocator's default moves its threshold for mapping
    // them up to the largest one freed, after which they are carved from
    // its heaps, which keep the memory once they are freed: a burst of
    // remote pictures then held some 25 MiB for the rest of the run. A fixed
    // threshold gives each such buffer its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    return rt::runProgram(argc, argv, [](std::shared_ptr<rt::Stage> stage) {
        // The maker's servers live under --remote when one is given.
        marbek::JURLDatas::useRemote(rt::Options::current().remote);
        marbek::registerNativeStandIns();
        marbek::installGame();
        marbek::startGame(std::move(stage));
    });
}
