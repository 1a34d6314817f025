#pragma once
// The frame loop: one per program (Loop::instance()).
//
// What a frame does, in this order:
//   1. Poll hooks           (transports look for answers and post them as tasks)
//   2. queued tasks          (post(): network answers, native status events...,
//                             in order of arrival; a task posted during this step
//                             runs later in the same step, after every task
//                             queued before it, see "Task rounds" below)
//   3. due timers            (in order of due time, ties in order of creation)
//   4. Input hooks           (the window hands over its mouse, touch and key input)
//   5. "enterFrame"          (broadcast to every listener, on or off the display list,
//                             in order of registration)
//   6. Timelines hooks       (movie clips advance their timelines)
//   7. Render hooks          (the stage is drawn when a renderer is attached)
//   8. AfterFrame hooks
// Hooks of one phase run in order of addition; a hook added during a frame
// first runs in the next frame.
//
// Time. Frames are due every 1000 / frameRate ms. Timers are not tied to
// frames: between two frames a timer fires at its own due time.
//  - Virtual clock (headless, tests): pump() moves the clock to the next frame
//    time (the first frame is due at once), firing the timers due on the way at
//    their due times, and runs that frame. advance(ms) does the same for every
//    frame and timer up to now + ms and leaves the clock there. Inside a timer
//    listener getTimer() reads the timer's due time. Nothing sleeps.
//  - Real clock (a window): pump() runs one frame now, firing every due timer in
//    its timer step; run() sleeps until the next frame or timer is due.
//
// Task rounds. The task step runs what was queued when it began (round 1),
// then what those tasks posted (round 2), and so on: a load started from the
// completion of another, whose bytes are at hand (a local file), completes in
// the same frame instead of one frame later per link of the chain. It still
// never completes inside the call that started it. After MAX_TASK_ROUNDS
// rounds, or once quit is requested, what is left waits for the next frame, so
// a task that posts itself again cannot keep the frame from ending.
//
// Errors. An exception thrown by a task, hook or timer listener is caught,
// logged through rt::logError and the loop goes on.
//
// Re-entrance: pump(), advance() and run() called from inside a frame or timer
// are refused (logged) and do nothing.
//
// Threads. The loop belongs to the thread that made it (the program's main
// thread); post() is the one call another thread may make. The loop is never
// destroyed: what the exit's destructors still ask of it (a timer stopping)
// finds it whole. The program's end tears it down instead (stop(), after the
// workers are joined and the writer flushed): tasks, timers and hooks are let
// go of while the program still stands, and a task posted afterwards is
// dropped, never run.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Clock.h"

namespace rt {

class Timer;

enum class FramePhase : int { Poll = 0, Input = 1, Timelines = 2, Render = 3, AfterFrame = 4 };

using FrameHookId = uint64_t;

class Loop {
public:
    static constexpr double DEFAULT_FRAME_RATE = 60;
    // Rounds of the task step in one frame (see "Task rounds" above). The
    // game's start-up chains a dozen loads; this leaves room for twice that.
    static constexpr int MAX_TASK_ROUNDS = 32;

    static Loop& instance();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // Milliseconds since start (the clock's now()).
    double now() const { return clock_.now(); }

    // Frames per second; the stage's frameRate reads and writes this.
    // Clamped to 0.01 .. 1000. The next frame is due one new interval after the last one.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    double frameInterval() const { return 1000.0 / frameRate_; }
    // Number of frames run so far.
    uint64_t frameCount() const { return frameCount_; }
    // Time at which the running or last frame started.
    double lastFrameTime() const { return lastFrameTime_; }
    // Time at which the next frame is due, and how long until then (0 when due).
    double nextFrameTime() const { return nextFrameTime_; }
    double msUntilNextFrame() const;
    // True while a frame or a timer is being run.
    bool insideFrame() const { return depth_ > 0; }

    // Queues a task for the task step: the next frame's, or, when posted
    // from inside the task step, a later round of the running one. Safe from
    // any thread. After stop() the task is dropped: let go of at once on the
    // loop's thread, or at the next reset when another thread posted it.
    void post(std::function<void()> task);
    size_t pendingTasks() const;

    // Adds a hook run once a frame in the given phase. Hooks are removed by
    // resetForTests() unless survivesReset is true.
    FrameHookId addFrameHook(FramePhase phase, std::function<void()> hook, bool survivesReset = false);
    void removeFrameHook(FrameHookId id);

    // Runs one frame (see above).
    void pump();
    // Virtual clock: runs every frame and timer due up to now + ms and leaves the
    // clock at now + ms (stops early when quit is requested). Real clock: run()
    // for ms of real time.
    void advance(double ms);
    // Runs frames until keepGoing() answers false or quit is requested. Real
    // clock: sleeps until the next frame (timers fire at their times in between).
    // Virtual clock: frames back to back, the clock jumping from frame to frame.
    void run(const std::function<bool()>& keepGoing);
    void runFrameLoopRealtime(const std::function<bool()>& keepGoing) { run(keepGoing); }
    // Fires the timers due by now (real clock: used by a window loop that waits on
    // its own between frames). Answers how many fired.
    int runDueTimers();

    // Asks the program to end with the given code (NativeApplication.exit).
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    void clearQuit();

    // Tears the loop down at the program's end (see "Threads" above): tasks,
    // timers and hooks (but those that survive resets) are let go of, and
    // pump(), advance(), run() and post() do nothing until resetForTests().
    void stop();
    bool stopped() const { return stopped_.load(std::memory_order_acquire); }

    // Whether the calling thread is the loop's.
    bool onLoopThread() const;

    // A callback that resetForTests() runs (other subsystems reset their state).
    uint64_t addResetHandler(std::function<void()> handler);
    void removeResetHandler(uint64_t id);

    // Back to a fresh start: the workers stopped and joined (rt::Workers), then
    // virtual clock at 0 (wall time: now), default frame rate, no tasks,
    // every timer stopped, hooks removed (but those that survive resets),
    // quit cleared, frame count 0; then the reset handlers run, and the
    // workers take jobs again. The calling thread becomes the loop's.
    void resetForTests();

    // Number of running timers (for tests and diagnostics).
    size_t runningTimers() const { return timers_.size(); }

private:
    friend class Timer;
    Loop();
    void schedule(const std::shared_ptr<Timer>& t);
    void unschedule(const Timer* t);
    std::shared_ptr<Timer> earliestTimer() const;
    void fireTimer(const std::shared_ptr<Timer>& t);
    void runFrame();
    void runHooks(FramePhase phase);
    void runTasks();
    bool enter(const char* what);
    void clearTimersTasksAndHooks();

    struct Hook {
        FrameHookId id;
        FramePhase phase;
        std::function<void()> fn;
        bool survivesReset;
        bool removed = false;
    };

    Clock clock_;
    double frameRate_ = DEFAULT_FRAME_RATE;
    double lastFrameTime_ = 0;
    double nextFrameTime_ = 0;
    // Virtual frame times are anchor + k * 1000 / frameRate, computed afresh for
    // each k so that 60 frames of 1000/60 ms end exactly on 1000 ms.
    double frameAnchor_ = 0;
    uint64_t framesSinceAnchor_ = 0;
    bool ranFrame_ = false;
    uint64_t frameCount_ = 0;
    int depth_ = 0;

    mutable std::mutex taskMutex_;
    std::vector<std::function<void()>> tasks_;
    // Posted by another thread after stop(): let go of on the loop's thread.
    std::vector<std::function<void()>> dropped_;
    std::atomic<bool> stopped_{false};

    std::vector<std::shared_ptr<Hook>> hooks_;
    FrameHookId nextHookId_ = 1;

    std::vector<std::shared_ptr<Timer>> timers_;  // running timers (held strongly while running)

    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> resetHandlers_;
    uint64_t nextResetHandlerId_ = 1;
};

}  // namespace rt
