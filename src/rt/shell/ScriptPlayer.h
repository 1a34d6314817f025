#pragma once
// Plays a Script against a running program, one step a frame: the bootstrap
// calls step() at the start of every frame's input phase with the loop's time.
//
//  - wait MS: the next command runs on the first frame at or after start + MS
//  - tap: press on one frame, release on the next
//  - drag: press, then one move per frame along the line (by elapsed time), and
//    the release at the end point on the first frame at or after start + MS
//  - wait net: holds while the host has network requests in flight; the next
//    command runs in the first frame that finds none. While it holds,
//    holdingForNetwork() is true: a headless runtime then finishes the
//    transfers under way before each frame, so every answer reaches the game
//    a fixed number of frames after its request, however fast the network
//    really is, and the game's timers that follow run the same in every run.
//    Still holding after the command's limit of real time, the script fails
//    naming the requests awaited.
//  - key, activate, deactivate and shot run at once and the script goes on in
//    the same frame; quit and close end the run.
// A failing command (a shot that cannot be written) ends the run with an error.
#include <functional>
#include <string>
#include <vector>

#include "Script.h"

namespace rt {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void pointerDown(double x, double y) = 0;
    virtual void pointerMove(double x, double y) = 0;
    virtual void pointerUp(double x, double y) = 0;
    virtual void keyBack() = 0;
    virtual void setActive(bool active) = 0;
    // Writes a PNG of the stage; false with a message when it cannot.
    virtual bool writeShot(const std::string& path, std::string* error) = 0;
    virtual void quit() = 0;
    // The network requests in flight, by URL.
    virtual std::vector<std::string> requestsInFlight() { return {}; }
    // Closes the window as its user would; without a window, as quit.
    virtual void close() { quit(); }
};

class ScriptPlayer {
public:
    // Milliseconds of real time, for the limit of `wait net` (a steady clock by default).
    using RealClock = std::function<double()>;

    ScriptPlayer(Script script, ScriptHost& host, RealClock realClock = {});

    // Runs what is due at `nowMs`. Answers false once the script failed.
    bool step(double nowMs);
    bool done() const { return index_ >= script_.commands().size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool quitReached() const { return quit_; }
    // True while `wait net` holds; realMsLeft() is what remains of its limit.
    bool holdingForNetwork() const { return holdingNet_; }
    double realMsLeft() const;

private:
    const Script script_;
    ScriptHost& host_;
    size_t index_ = 0;
    int phase_ = 0;
    double startedAt_ = 0;
    std::string error_;
    bool quit_ = false;
    RealClock realClock_;
    double netDeadline_ = 0;  // real time at which `wait net` gives up
    bool holdingNet_ = false;
};

}  // namespace rt
