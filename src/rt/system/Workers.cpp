#include "rt/system/Workers.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <thread>

#include "rt/core/Trace.h"
#include "rt/system/Loop.h"

namespace rt {

struct Workers::Queue {
    struct Item {
        std::string name;
        Job job;
    };

    QueueSettings settings;
    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    std::deque<Item> waiting;
    std::vector<std::string> running;  // names of the jobs under way
    size_t pending = 0;                // asked for and not yet posted back
    bool closed = false;               // takes no jobs; its threads end when their work is done
    std::vector<std::string> failedAtStop;  // what failed once closed, for stop() to log
    std::vector<std::thread> threads;
    std::vector<std::thread::id> ids;
};

Workers& Workers::instance() {
    static Workers workers;
    return workers;
}

Workers::Workers() = default;

// Only reached when a program ends without its orderly end (a test program
// that never reset): its threads still end here rather than outlive it.
Workers::~Workers() { stop(); }

void Workers::define(const QueueSettings& settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& q : queues_)
        if (q->settings.name == settings.name) return;
    auto q = std::make_unique<Queue>();
    q->settings = settings;
    q->settings.threads = std::max(1u, settings.threads);
    queues_.push_back(std::move(q));
}

Workers::Queue* Workers::find(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& q : queues_)
        if (q->settings.name == name) return q.get();
    return nullptr;
}

bool Workers::run(const std::string& queue, std::string name, Job job) {
    Queue* q = find(queue);
    if (!q) throw std::logic_error("Workers: no queue named \"" + queue + "\"");
    // The loop that takes the answers is made on the loop's thread, not by
    // the first answer.
    Loop::instance();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        if (q->closed || stopping()) return false;
        q->waiting.push_back(Queue::Item{std::move(name), std::move(job)});
        ++q->pending;
        if (q->threads.empty()) {
            for (unsigned i = 0; i < q->settings.threads; ++i) {
                q->threads.emplace_back([q] { work(*q); });
                q->ids.push_back(q->threads.back().get_id());
            }
        }
    }
    q->wake.notify_one();
    return true;
}

void Workers::work(Queue& q) {
    // Thread names show in debuggers, in sanitizer reports and in the
    // loop-only check's message (at most 15 characters).
    pthread_setname_np(pthread_self(), q.settings.name.substr(0, 15).c_str());
    for (;;) {
        Queue::Item item;
        {
            std::unique_lock<std::mutex> lock(q.mutex);
            q.wake.wait(lock, [&] { return q.closed || !q.waiting.empty(); });
            if (q.waiting.empty()) return;  // closed, and nothing left to run
            // The stop marks itself before it closes the queues one by one:
            // a job that finished in between starts none of those it drops.
            if (q.settings.atStop == AtStop::DropWaiting && instance().stopping()) return;
            item = std::move(q.waiting.front());
            q.waiting.pop_front();
            q.running.push_back(item.name);
        }
        // A job reports its own faults through its answer; one that throws
        // anyway loses its answer and is named, and the queue goes on.
        Answer answer;
        std::string failure;
        try {
            answer = item.job();
        } catch (const std::exception& e) {
            failure = "Background work " + item.name + " failed: " + e.what();
        } catch (...) {
            failure = "Background work " + item.name + " failed";
        }
        item.job = nullptr;  // what it held goes before the next job starts
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            // Once the workers are stopping the loop is about to be torn down
            // and would drop the message with the answer: the stop logs it,
            // after it joined this thread. (The stop marks itself before it
            // closes the queues, and a job it cut short may fail in between.)
            if (!failure.empty() && (q.closed || instance().stopping()))
                q.failedAtStop.push_back(std::move(failure));
            else if (!failure.empty()) answer = [text = std::move(failure)] { logError(text); };
        }
        if (answer) Loop::instance().post(std::move(answer));
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            --q.pending;
            q.running.erase(std::find(q.running.begin(), q.running.end(), item.name));
        }
        q.idle.notify_all();
    }
}

std::vector<std::string> Workers::pending(const std::string& queue) const {
    std::vector<std::string> out;
    Queue* q = find(queue);
    if (!q) return out;
    std::lock_guard<std::mutex> lock(q->mutex);
    out = q->running;
    for (const auto& item : q->waiting) out.push_back(item.name);
    return out;
}

bool Workers::waitIdle(const std::string& queue, int maxMs) const {
    Queue* q = find(queue);
    if (!q) return true;
    std::unique_lock<std::mutex> lock(q->mutex);
    return q->idle.wait_for(lock, std::chrono::milliseconds(std::max(maxMs, 0)), [q] { return q->pending == 0; });
}

bool Workers::onQueue(const std::string& queue) const {
    Queue* q = find(queue);
    if (!q) return false;
    std::lock_guard<std::mutex> lock(q->mutex);
    return std::find(q->ids.begin(), q->ids.end(), std::this_thread::get_id()) != q->ids.end();
}

bool Workers::waitForStop(int maxMs) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    return stopped_.wait_for(lock, std::chrono::milliseconds(std::max(maxMs, 0)), [this] { return stopping(); });
}

void Workers::stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_.store(true, std::memory_order_release);
    }
    stopped_.notify_all();
    std::vector<Queue*> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& q : queues_) all.push_back(q.get());
    }
    for (Queue* q : all) {
        std::deque<Queue::Item> dropped;
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            q->closed = true;
            if (q->settings.atStop == AtStop::DropWaiting) {
                dropped.swap(q->waiting);
                q->pending -= dropped.size();
            }
            threads.swap(q->threads);
        }
        q->wake.notify_all();
        q->idle.notify_all();
        // What a dropped job held is let go of here, on the caller's thread.
        dropped.clear();
        for (auto& t : threads) t.join();
        std::vector<std::string> failures;
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            q->ids.clear();
            failures.swap(q->failedAtStop);
        }
        for (const std::string& text : failures) logError(text);
    }
}

bool Workers::waitUnlessStopping(const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    stopped_.wait(lock, [&] { return stopping() || done(); });
    return done();
}

void Workers::wakeWaiting() {
    // Taking the lock orders the waker's change before the waiter's next look.
    { std::lock_guard<std::mutex> lock(stopMutex_); }
    stopped_.notify_all();
}

struct Workers::Hold::State {
    std::atomic<bool> released{false};
    std::atomic<bool> holding{false};
};

Workers::Hold Workers::hold(const std::string& queue, std::string name) {
    auto state = std::make_shared<Hold::State>();
    run(queue, std::move(name), [this, state]() -> Answer {
        state->holding = true;
        wakeWaiting();
        if (!waitUnlessStopping([&] { return state->released.load(); }))
            throw std::runtime_error("still held when the workers stopped");
        return Answer();
    });
    return Hold(std::move(state));
}

void Workers::Hold::release() {
    if (!state_ || state_->released.exchange(true)) return;
    Workers::instance().wakeWaiting();
}

bool Workers::Hold::waitHolding(int maxMs) const {
    if (!state_) return false;
    Workers& w = Workers::instance();
    std::unique_lock<std::mutex> lock(w.stopMutex_);
    return w.stopped_.wait_for(lock, std::chrono::milliseconds(std::max(maxMs, 0)),
                               [this] { return state_->holding.load(); });
}

void Workers::restart() {
    std::vector<Queue*> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& q : queues_) all.push_back(q.get());
    }
    for (Queue* q : all) {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->closed = false;
    }
    std::lock_guard<std::mutex> lock(stopMutex_);
    stopping_.store(false, std::memory_order_release);
}

size_t Workers::threadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& q : queues_) {
        std::lock_guard<std::mutex> qlock(q->mutex);
        n += q->threads.size();
    }
    return n;
}

}  // namespace rt
