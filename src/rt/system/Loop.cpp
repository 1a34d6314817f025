#include "Loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "Timer.h"
#include "TimerEvent.h"
#include "rt/core/EventDispatcher.h"
#include "rt/core/Guarded.h"
#include "rt/core/LoopThread.h"
#include "rt/core/Trace.h"
#include "rt/system/Workers.h"

namespace rt {

namespace {

const char* phaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Poll: return "poll hook";
        case FramePhase::Input: return "input hook";
        case FramePhase::Timelines: return "timeline hook";
        case FramePhase::Render: return "render hook";
        case FramePhase::AfterFrame: return "after-frame hook";
    }
    return "frame hook";
}

}  // namespace

Loop& Loop::instance() {
    // Never destroyed (see "Threads" in Loop.h).
    static Loop* loop = new Loop;
    return *loop;
}

Loop::Loop() { setLoopThread(std::this_thread::get_id()); }

bool Loop::onLoopThread() const { return rt::onLoopThread(); }

void Loop::setFrameRate(double fps) {
    if (!(fps >= 0.01)) fps = 0.01;  // NaN too
    if (fps > 1000) fps = 1000;
    frameRate_ = fps;
    if (ranFrame_) {
        frameAnchor_ = lastFrameTime_;
        framesSinceAnchor_ = 0;
        nextFrameTime_ = lastFrameTime_ + frameInterval();
    }
}

double Loop::msUntilNextFrame() const { return std::max(0.0, nextFrameTime_ - now()); }

void Loop::post(std::function<void()> task) {
    if (!task) return;
    std::unique_lock<std::mutex> lock(taskMutex_);
    if (!stopped()) {
        tasks_.push_back(std::move(task));
        return;
    }
    // What a task holds may belong to the loop's thread: another thread
    // leaves it for the loop's next reset.
    if (!onLoopThread()) {
        dropped_.push_back(std::move(task));
        return;
    }
    lock.unlock();
    task = nullptr;
}

size_t Loop::pendingTasks() const {
    std::lock_guard<std::mutex> lock(taskMutex_);
    return tasks_.size();
}

FrameHookId Loop::addFrameHook(FramePhase phase, std::function<void()> hook, bool survivesReset) {
    auto h = std::make_shared<Hook>(Hook{nextHookId_++, phase, std::move(hook), survivesReset});
    hooks_.push_back(h);
    return h->id;
}

void Loop::removeFrameHook(FrameHookId id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            hooks_.erase(it);
            return;
        }
    }
}

void Loop::runHooks(FramePhase phase) {
    std::vector<std::shared_ptr<Hook>> snapshot;
    for (auto& h : hooks_)
        if (h->phase == phase) snapshot.push_back(h);
    for (auto& h : snapshot) {
        if (h->removed || !h->fn) continue;
        guarded(phaseName(phase), h->fn);
    }
}

void Loop::schedule(const std::shared_ptr<Timer>& t) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void Loop::unschedule(const Timer* t) {
    std::erase_if(timers_, [t](const std::shared_ptr<Timer>& p) { return p.get() == t; });
}

std::shared_ptr<Timer> Loop::earliestTimer() const {
    std::shared_ptr<Timer> best;
    for (auto& t : timers_) {
        if (!t->running_) continue;
        if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->creation_ < best->creation_)) best = t;
    }
    return best;
}

void Loop::fireTimer(const std::shared_ptr<Timer>& t) {
    ++depth_;
    const double due = t->due_;
    const uint64_t generation = t->armGeneration_;
    ++t->currentCount_;
    // Re-arm from the due time so that a repeating timer does not drift. A real
    // clock that fell behind by a whole delay skips the missed ticks.
    const double step = std::max(t->delay_, 1.0);
    double next = due + step;
    if (!clock_.isVirtual() && next <= now()) next = now() + step;
    t->due_ = next;
    guarded("timer listener", [&] { t->dispatchEvent(std::make_shared<TimerEvent>(TimerEvent::TIMER)); });
    if (t->running_ && t->armGeneration_ == generation && t->repeatCount_ > 0 &&
        t->currentCount_ >= t->repeatCount_) {
        t->stop();
        guarded("timer listener", [&] { t->dispatchEvent(std::make_shared<TimerEvent>(TimerEvent::TIMER_COMPLETE)); });
    }
    --depth_;
}

int Loop::runDueTimers() {
    // Timers armed while this runs are due at least 1 ms after the limit, so this ends.
    const double limit = now();
    int fired = 0;
    while (auto t = earliestTimer()) {
        if (t->due_ > limit) break;
        fireTimer(t);
        ++fired;
    }
    return fired;
}

void Loop::runTasks() {
    // Each round takes the queue as it stands; tasks posted meanwhile (also
    // from other threads) form the next round.
    std::vector<std::function<void()>> tasks;
    for (int round = 0; round < MAX_TASK_ROUNDS; ++round) {
        if (round > 0 && quitRequested_) return;  // the program is ending: no further rounds
        {
            std::lock_guard<std::mutex> lock(taskMutex_);
            if (tasks_.empty()) return;
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) guarded("posted task", task);
        tasks.clear();
    }
}

bool Loop::enter(const char* what) {
    if (stopped()) return false;  // torn down at the program's end
    if (depth_ == 0) return true;
    logError(std::string("Loop::") + what + " called from inside a frame or timer; ignored");
    return false;
}

void Loop::runFrame() {
    ++depth_;
    ++frameCount_;
    const double t = now();
    if (clock_.isVirtual()) {
        if (!ranFrame_ || t != nextFrameTime_) {
            frameAnchor_ = t;  // first frame, or the clock was moved off the frame grid
            framesSinceAnchor_ = 0;
        } else {
            ++framesSinceAnchor_;  // this frame is anchor + framesSinceAnchor_ intervals
        }
        lastFrameTime_ = t;
        nextFrameTime_ = frameAnchor_ + static_cast<double>(framesSinceAnchor_ + 1) * 1000.0 / frameRate_;
    } else {
        const double scheduled = ranFrame_ ? nextFrameTime_ : t;
        lastFrameTime_ = t;
        nextFrameTime_ = std::max(scheduled + frameInterval(), t);
    }
    ranFrame_ = true;

    runHooks(FramePhase::Poll);

    runTasks();
    runDueTimers();
    runHooks(FramePhase::Input);
    guarded("enterFrame", [] { EventDispatcher::broadcast(Event::ENTER_FRAME); });
    runHooks(FramePhase::Timelines);
    runHooks(FramePhase::Render);
    runHooks(FramePhase::AfterFrame);
    --depth_;
}

void Loop::pump() {
    if (!enter("pump")) return;
    if (!clock_.isVirtual()) {
        runFrame();
        return;
    }
    // Move to the next frame time, firing the timers due before it on the way.
    const double target = std::max(nextFrameTime_, now());
    while (!quitRequested_) {
        auto t = earliestTimer();
        if (t && t->due_ < target) {
            clock_.setVirtualNow(t->due_);
            fireTimer(t);
            continue;
        }
        break;
    }
    if (quitRequested_) return;
    clock_.setVirtualNow(target);
    runFrame();
}

void Loop::advance(double ms) {
    if (!enter("advance")) return;
    if (!(ms > 0)) ms = 0;
    if (!clock_.isVirtual()) {
        const double deadline = now() + ms;
        run([&] { return now() < deadline; });
        return;
    }
    const double target = now() + ms;
    while (!quitRequested_) {
        auto t = earliestTimer();
        if (t && t->due_ < nextFrameTime_ && t->due_ <= target) {
            clock_.setVirtualNow(t->due_);
            fireTimer(t);
        } else if (nextFrameTime_ <= target) {
            clock_.setVirtualNow(nextFrameTime_);
            runFrame();
        } else {
            break;
        }
    }
    if (!quitRequested_) clock_.setVirtualNow(target);
}

void Loop::run(const std::function<bool()>& keepGoing) {
    if (!enter("run")) return;
    while (!quitRequested_ && (!keepGoing || keepGoing())) {
        if (clock_.isVirtual()) {
            pump();
            continue;
        }
        // Sleep until the next frame, waking for timers due before it.
        for (;;) {
            runDueTimers();
            if (quitRequested_) return;
            const double current = now();
            if (current >= nextFrameTime_) break;
            double wake = nextFrameTime_;
            if (auto t = earliestTimer(); t && t->due_ < wake) wake = t->due_;
            if (wake > current)
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wake - current));
        }
        runFrame();
    }
}

void Loop::quit(int code) {
    quitRequested_ = true;
    exitCode_ = code;
}

void Loop::clearQuit() {
    quitRequested_ = false;
    exitCode_ = 0;
}

uint64_t Loop::addResetHandler(std::function<void()> handler) {
    const uint64_t id = nextResetHandlerId_++;
    if (handler) resetHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void Loop::removeResetHandler(uint64_t id) {
    std::erase_if(resetHandlers_, [id](auto& h) { return h.first == id; });
}

void Loop::clearTimersTasksAndHooks() {
    // Let go of outside the lock and after the lists are empty: what a task
    // or timer held may post, stop a timer or remove a hook as it goes.
    std::vector<std::shared_ptr<Timer>> timers;
    timers.swap(timers_);
    for (auto& t : timers) {
        t->running_ = false;
        ++t->armGeneration_;
    }
    std::vector<std::function<void()>> tasks, dropped;
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        tasks.swap(tasks_);
        dropped.swap(dropped_);
    }
    for (auto& h : hooks_)
        if (!h->survivesReset) h->removed = true;
    std::erase_if(hooks_, [](const std::shared_ptr<Hook>& h) { return h->removed; });
    tasks.clear();
    dropped.clear();
    timers.clear();
}

void Loop::stop() {
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        stopped_.store(true, std::memory_order_release);
    }
    clearTimersTasksAndHooks();
}

void Loop::resetForTests() {
    // No job runs while the loop is reset, and none outlives the case.
    Workers::instance().stop();
    setLoopThread(std::this_thread::get_id());
    stop();  // what the old tasks and timers post as they go is dropped
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        stopped_.store(false, std::memory_order_release);
    }
    clock_ = Clock();
    frameRate_ = DEFAULT_FRAME_RATE;
    lastFrameTime_ = 0;
    nextFrameTime_ = 0;
    frameAnchor_ = 0;
    framesSinceAnchor_ = 0;
    ranFrame_ = false;
    frameCount_ = 0;
    clearQuit();
    auto handlers = resetHandlers_;
    for (auto& h : handlers) guarded("reset handler", h.second);
    Workers::instance().restart();
}

}  // namespace rt
