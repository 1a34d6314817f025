#include "rt/io/BackgroundWork.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "rt/core/Trace.h"
#include "rt/system/Loop.h"

namespace rt::background {

namespace {

struct Job {
    std::string name;
    std::function<Answer()> work;
};

// One worker for the whole program, started by the first job. It is never
// joined: it waits on its queue for as long as the program runs.
class Worker {
public:
    static Worker& instance() {
        static Worker* w = new Worker;
        return *w;
    }

    void push(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            ++pending_;
        }
        wake_.notify_one();
    }

    std::vector<std::string> pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        if (pending_ > jobs_.size()) out.push_back(working_);
        for (const Job& j : jobs_) out.push_back(j.name);
        return out;
    }

    bool waitIdle(int maxMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::milliseconds(std::max(maxMs, 0)), [this] { return pending_ == 0; });
    }

    bool isWorker() const { return std::this_thread::get_id() == id_; }

private:
    Worker() {
        std::thread t([this] { run(); });
        id_ = t.get_id();
        t.detach();
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
                working_ = job.name;
            }
            // A job reports its own faults through its answer; one that
            // throws anyway loses its answer and is named, and the worker goes on.
            Answer answer;
            try {
                answer = job.work();
            } catch (const std::exception& e) {
                answer = [text = "Background work " + job.name + " failed: " + e.what()] { logError(text); };
            }
            job.work = nullptr;  // what it held goes before the next job starts
            if (answer) Loop::instance().post(std::move(answer));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --pending_;
                working_.clear();
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    size_t pending_ = 0;  // asked for and not yet posted back
    std::string working_;
    std::thread::id id_;
};

}  // namespace

void run(std::string name, std::function<Answer()> work) { Worker::instance().push(Job{std::move(name), std::move(work)}); }

std::vector<std::string> pending() { return Worker::instance().pending(); }

bool waitIdle(int maxMs) { return Worker::instance().waitIdle(maxMs); }

bool onWorker() { return Worker::instance().isWorker(); }

}  // namespace rt::background
