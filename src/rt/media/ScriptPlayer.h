#pragma once
// Plays a Script against a running program, one step a frame: the bootstrap
// calls step() at the start of every frame's input phase with the loop's time.
//
//  - wait MS: the next command runs on the first frame at or after start + MS
//  - tap: press on one frame, release on the next
//  - drag: press, then one move per frame along the line (by elapsed time), and
//    the release at the end point on the first frame at or after start + MS
//  - key, activate, deactivate and shot run at once and the script goes on in
//    the same frame; quit ends the run.
// A failing command (a shot that cannot be written) ends the run with an error.
#include <string>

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
};

class ScriptPlayer {
public:
    ScriptPlayer(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {}

    // Runs what is due at `nowMs`. Answers false once the script failed.
    bool step(double nowMs);
    bool done() const { return index_ >= script_.commands().size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool quitReached() const { return quit_; }

private:
    const Script script_;
    ScriptHost& host_;
    size_t index_ = 0;
    int phase_ = 0;
    double startedAt_ = 0;
    std::string error_;
    bool quit_ = false;
};

}  // namespace rt
