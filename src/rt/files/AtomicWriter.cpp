/*
 * Queues whole-file writes by path and runs them one after another on a worker through
 * replaceFileAtomically, so callers do not wait on the disk unless they ask to. A newer write for
 * a path replaces its waiting bytes. drain holds mutex_ except around each file replacement. A
 * failed job waits in failed_ until the next write or flush, is logged once per run of failures
 * through reports_ and report(), and watchers hear on the loop when a path starts failing and when
 * it recovers.
 */
#include "rt/files/AtomicWriter.h"

#include <exception>
#include <utility>

#include "rt/core/Trace.h"
#include "rt/files/AtomicFile.h"
#include "rt/system/Loop.h"
#include "rt/system/Workers.h"

namespace rt {

AtomicWriter& AtomicWriter::instance() {
    // The writer posts its reports to the loop and writes on a worker, so
    // both are made first and outlive it (statics go in reverse order of
    // their making).
    Loop::instance();
    Workers::instance().define({kQueue, 1, Workers::AtStop::RunWaiting});
    static AtomicWriter writer;
    return writer;
}

AtomicWriter::AtomicWriter() {
    // The handler waits for queued writes to finish, then forgets failed jobs, so they are never
    // retried, along with pending reports and every watcher.
    Loop::instance().addResetHandler([this] { reset(); });
}

void AtomicWriter::reset() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return order_.empty() && writing_.empty(); });
    failed_.clear();
    failing_.clear();
    reports_.clear();
    watchers_.clear();
}

AtomicWriter::~AtomicWriter() {
    // What is still queued is written before the writer goes.
    std::unique_lock<std::mutex> lock(mutex_);
    // drain clears draining_ only once order_ is empty, so this wait covers everything queued.
    done_.wait(lock, [this] { return !draining_; });
}

void AtomicWriter::startDrain(std::unique_lock<std::mutex>& lock) {
    // A drain already running loops until order_ is empty, so it also picks up a path added now.
    if (draining_ || order_.empty()) return;
    draining_ = true;
    // Unlocked because, when the workers have stopped, drain runs on this thread and takes mutex_
    // itself.
    lock.unlock();
    const bool queued = Workers::instance().run(kQueue, "file writes", [this] {
        drain();
        return Workers::Answer();
    });
    if (!queued) drain();  // the workers stopped: the program is ending
    lock.lock();
}

void AtomicWriter::write(const std::string& path, std::vector<uint8_t> bytes, unsigned mode) {
    // Lines from earlier failures are logged on the caller's thread first.
    report();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Newer bytes replace both a write still waiting and a failed one.
        failed_.erase(path);
        // A path still waiting keeps its place: writing A, B, then A again writes A once, first,
        // with the newest bytes.
        auto [it, added] = queued_.insert_or_assign(path, Job{std::move(bytes), mode});
        if (added) order_.push_back(path);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    startDrain(lock);
}

bool AtomicWriter::flush() {
    report();
    bool written;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (auto& [path, job] : failed_) {
            // emplace keeps bytes queued since the failure; the failed ones are dropped.
            if (queued_.emplace(path, std::move(job)).second) order_.push_back(path);
        }
        failed_.clear();
        startDrain(lock);
        done_.wait(lock, [this] { return order_.empty() && writing_.empty(); });
        // True only when no write failed during this flush.
        written = failed_.empty();
    }
    report();
    return written;
}

void AtomicWriter::settle(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failed write counts as idle here; only queued or in-flight work is awaited.
    done_.wait(lock, [&] { return idleFor(path); });
}

bool AtomicWriter::failing(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_.count(path) > 0;
}

void AtomicWriter::watch(const std::string& path, Watcher watcher) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty watcher is ignored; a path may have several.
    if (watcher) watchers_.emplace(path, std::move(watcher));
}

void AtomicWriter::tell(const std::string& path, bool written, const std::string& cause) {
    Loop::instance().post([path, written, cause] {
        AtomicWriter& writer = AtomicWriter::instance();
        writer.report();
        std::vector<Watcher> watchers;
        {
            std::lock_guard<std::mutex> lock(writer.mutex_);
            auto [from, to] = writer.watchers_.equal_range(path);
            // Copied under the lock so the calls below run unlocked.
            for (auto it = from; it != to; ++it) watchers.push_back(it->second);
        }
        // Called unlocked: a watcher may write again at once.
        for (const Watcher& watcher : watchers) watcher(written, cause);
    });
}

// Called with mutex_ held, from the wait predicates.
bool AtomicWriter::idleFor(const std::string& path) const { return !queued_.count(path) && writing_ != path; }

void AtomicWriter::report() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines.swap(reports_);
    }
    for (const std::string& line : lines) logError(line);
}

void AtomicWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (order_.empty()) {
            draining_ = false;
            done_.notify_all();
            return;
        }
        const std::string path = std::move(order_.front());
        order_.pop_front();
        // Taken out before unlocking, so a write for this path during the I/O queues it again
        // instead of changing this job.
        auto node = queued_.extract(path);
        Job job = std::move(node.mapped());
        writing_ = path;
        lock.unlock();

        std::string error;
        try {
            replaceFileAtomically(path, job.bytes, job.mode);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown failure";
        }

        lock.lock();
        writing_.clear();
        if (error.empty()) {
            // Only a success after failures is told; ordinary successes notify nobody.
            if (failing_.erase(path)) tell(path, true, "");
        } else {
            // Newer bytes queued meanwhile supersede the failed job.
            if (!queued_.count(path)) failed_[path] = std::move(job);
            if (failing_.insert(path).second) {
                reports_.push_back("Not saved: " + error + "; the previous \"" + path +
                                   "\" stays whole, and the write is tried again with the next one and at exit");
                // Posted before anyone waiting hears the write is done: the
                // next frame names it (a loop torn down drops it).
                tell(path, false, error);
            }
        }
        // Woken after every job, so settle waiters for one path return before the queue empties.
        done_.notify_all();
    }
}

}  // namespace rt
