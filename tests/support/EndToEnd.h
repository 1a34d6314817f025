#pragma once
// End-to-end runs of the real program: `marbek --headless` with a script, a
// fresh storage folder and any extra options, and what a player would see
// afterwards: the exit code, standard error, the save file decoded, and the
// screenshots.
//
// Link `e2e_support` (it makes the test wait for the program to be built):
//   marbek_tests(game_e2e_tests ${CMAKE_CURRENT_SOURCE_DIR} e2e_support)
//
// A run:
//   marbek::testing::EndToEnd game;                  // owns a fresh storage folder
//   auto run = game.run("wait 3000\ntap 320 600\nwait 500\nshot shop.png\nquit\n",
//                       {"--device", "android"});
//   EXPECT_EQ(run.exitCode, 0) << run.err;
//   EXPECT_TRUE(run.errHas("Game settings and texts loaded")) << run.err;
//   EXPECT_EQ(run.save.get("coins").toInt32(), 100);  // save4.txt through the AMF 3 reader
//   const Picture& shop = run.shot("shop.png");       // by the name the script wrote
//   EXPECT_EQ(shop.rgb(10, 10), 0xFFFFFFu);
//
// The script is the program's own (`wait MS`, `tap X Y`, `drag X1 Y1 X2 Y2 MS`,
// `key back`, `deactivate`, `activate`, `shot PATH`, `quit`, `close`, `wait net`;
// see the README). It runs on the
// program's virtual clock: `wait 3000` is three seconds of game time and
// takes a moment of real time. A script without `quit` ends the run when its
// last line has played (or after `--frames N` when that is given).
//
// `shot` paths and `--screenshot PATH` are relative to a private work folder
// of the run; every picture is loaded into `shots` (in script order, the
// `--screenshot` one last) and copied to tests/e2e-shots/<Suite.Test>/ under
// the build folder for a person to look at ("run2-shop.png" for the second
// run within one test).
//
// Calling run() again on the same object starts the program again on the same
// storage folder: the save written by the first run is read by the second.
// seedSave() writes a save before a run; storage() is the folder itself (the
// desktop stand-ins write their JSON-line records there).
//
// A run that does not end within a generous wall-clock guard is killed
// (exitCode -1, a note at the end of `err`); this keeps a hung program from
// hanging the test suite and is not a timing check.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/core/Value.h"
#include "support/TempDir.h"

namespace marbek::testing {

// A box of pixels [x0, x1) x [y0, y1); clipped to the picture where used.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};

// A screenshot with pixel access. Pixels are straight (not premultiplied)
// 0xAARRGGBB; x grows to the right, y down, from the stage's top-left corner.
struct Picture {
    std::string name;  // the path as the script or option wrote it
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb;

    uint32_t at(uint32_t x, uint32_t y) const { return argb.at(size_t(y) * width + x); }
    uint32_t rgb(uint32_t x, uint32_t y) const { return at(x, y) & 0xFFFFFF; }

    // Pixels of the box whose every colour channel lies within `tolerance` of `rgb`.
    size_t countNear(uint32_t rgb, int tolerance = 0, PixelBox box = PixelBox()) const;
    // Pixels of the box where this picture and `other` differ by more than
    // `threshold` in some colour channel (the pictures must be of one size).
    size_t countChanged(const Picture& other, int threshold = 0, PixelBox box = PixelBox()) const;
};

struct RunResult {
    int exitCode = -1;  // the program's exit status; -1 when it did not exit by itself
    std::string err;    // standard error, whole
    std::string out;    // standard output, whole
    rt::Value save;     // save4.txt decoded; undefined when there is none
    std::string saveError;  // why save4.txt could not be decoded (empty when it could, or is absent)
    std::vector<Picture> shots;
    std::vector<std::string> missingShots;  // pictures asked for but not written

    bool errHas(std::string_view part) const { return err.find(part) != std::string::npos; }
    // The screenshot of that name; throws std::out_of_range naming those there are.
    const Picture& shot(const std::string& name) const;
};

// The status of each task in a decoded save (its task record), in order;
// none when the save has no task record.
std::vector<int> taskStatuses(const rt::Value& save);

class EndToEnd {
public:
    EndToEnd();
    ~EndToEnd();

    // Runs the program with `--headless --storage <folder> --script <script>`
    // and the extra arguments, and gathers what it left.
    RunResult run(const std::string& script, const std::vector<std::string>& args = {});

    // The same, but in the program's window rather than headless, started by
    // `launcher` (a program found on PATH and its arguments, say xvfb-run
    // and its options) and shown on the launcher's display: the test
    // runner's SDL_VIDEODRIVER is not passed on. The window keeps the wall
    // clock, so the script's waits are real time.
    RunResult runInWindow(const std::vector<std::string>& launcher, const std::string& script,
                          const std::vector<std::string>& args = {});

    // Headless as run(), started by `launcher` (a program found on PATH and
    // its arguments, say setpriv with fewer rights).
    RunResult runUnder(const std::vector<std::string>& launcher, const std::string& script,
                       const std::vector<std::string>& args = {});

    // As run(), but the program is killed (SIGKILL, exitCode -1) once
    // `killWhen` answers true; it is asked with the run's work folder (where
    // the script's shots go) whenever output arrives and every few
    // milliseconds in between. A kill while the program works, as a player's
    // phone may do it.
    RunResult runUntilKilled(const std::string& script, const std::function<bool(const std::string&)>& killWhen,
                             const std::vector<std::string>& args = {});

    // Writes `value` as the save file (save4.txt, AMF 3) for the next run.
    void seedSave(const rt::Value& value) const;

    const std::string& storage() const { return storage_.path(); }
    // The program that runs.
    static std::string binary();

private:
    RunResult runWith(const std::vector<std::string>& launcher, bool headless, const std::string& script,
                      const std::vector<std::string>& args,
                      const std::function<bool(const std::string&)>& killWhen = {});

    TempDir storage_{"marbek-e2e-storage"};
};

}  // namespace marbek::testing
