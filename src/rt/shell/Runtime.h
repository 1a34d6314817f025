#pragma once
// The bootstrap: it sets up the emulated device, the storage folder, the
// media hooks, the stage at the device's screen size and the sound output,
// wires the stage to the frame loop, hands the stage to the program's start
// function, and runs: in a window on the real clock, or headless on the
// virtual clock as fast as the machine allows.
//
// Each frame of the loop (see Loop.h): the input phase plays the run script
// (if any), picks touch or mouse input (touch when the device has a touch
// screen and the game asked for touch points), and lets the stage deliver the
// queued input; the timelines phase advances the movie clips; the render phase
// draws the stage and shows it (in a window; headless runs draw only for shots).
//
// In a window the script's taps and its `close` are put into the window's
// event queue and handled by the window's own code in the same frame's input
// phase, and its `shot` writes the window's own pixels as shown (at --zoom 1
// the stage's, pixel for pixel). While the script holds for the network
// (`wait net`), a headless run finishes the transfers under way before each
// frame.
//
// A window run ends when the window is closed or the program quits. A
// headless run ends when the program or its script quits, after --frames N
// frames, or, without --frames, when the script is done (60 frames without a
// script). --screenshot writes the last picture.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "rt/render/Renderer.h"
#include "RunMetrics.h"
#include "ScriptPlayer.h"
#include "Window.h"
#include "rt/system/Loop.h"

namespace rt {

class Stage;
using StartFunction = std::function<void(std::shared_ptr<Stage>)>;

class Runtime : private WindowListener {
public:
    // Sets everything up; std::runtime_error with a printable message when the
    // script cannot be read or no window can be opened.
    explicit Runtime(const RunOptions& options);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    Renderer& renderer() { return renderer_; }
    const RunOptions& options() const { return options_; }

    // Runs the program's start function, then frames until the run ends;
    // answers the exit code.
    int run(const StartFunction& start);

    // Draws the stage now and writes it as a PNG (parent folders are made).
    bool writeScreenshot(const std::string& path, std::string* error);
    // In a window: draws and shows the stage now and writes the window's
    // pixels as shown (read back from the window) as a PNG.
    bool writeWindowShot(const std::string& path, std::string* error);

    uint64_t framesRun() const { return frames_; }

private:
    void frameInput();
    void frameRender();
    // False when the stage was held for its pictures' decodes (only when
    // `holdForDecodes`): nothing was drawn.
    bool renderStageAndViews(bool holdForDecodes = false);
    bool headlessDone() const;
    int runWindow();
    int runHeadless();
    void sendKey(uint32_t keyCode, uint32_t charCode, bool down);
    // Clears the storage folder of what writers killed mid-write left.
    static void removeTemporariesOfKilledWrites();

    // WindowListener
    void pointerDown(double x, double y) override;
    void pointerMove(double x, double y) override;
    void pointerUp(double x, double y) override;
    void wheel(double x, double y, int delta) override;
    void key(uint32_t keyCode, uint32_t charCode, bool down) override;
    void focus(bool active) override;
    void closeRequested() override;

    // What the run script drives: in a window its input and its close go
    // through the window's event queue, as the user's do; headless, its
    // input goes straight to the stage.
    class ScriptDriver;

    void pumpFrame();

    RunOptions options_;
    std::unique_ptr<RunMetrics> metrics_;  // with --metrics
    std::shared_ptr<Stage> stage_;
    Renderer renderer_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ScriptDriver> scriptDriver_;
    std::unique_ptr<ScriptPlayer> script_;
    std::vector<FrameHookId> hooks_;
    uint64_t frames_ = 0;
    int heldForDecodes_ = 0;  // frames in a row not drawn while pictures decode ahead
    bool closed_ = false;
    bool failed_ = false;
};

// The whole program around a start function: parses the command line, prints
// --help, reports bad options, the script's and the run's errors on standard
// error, and answers the exit code (0 on success, 2 for a bad command line or
// script, 1 when the run failed).
int runProgram(int argc, const char* const* argv, const StartFunction& start);
int runProgram(const RunOptions& options, const StartFunction& start);

// The program's orderly end, whether it quit, its window closed or its
// headless run ended: workers stopped and joined, the writer flushed, the
// runtime (sound, window) closed, then the loop torn down (Loop::stop).
void endInOrder(std::unique_ptr<Runtime> runtime);

}  // namespace rt
