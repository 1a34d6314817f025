#pragma once
// The program's files (the save, the stand-ins' stores) are replaced through
// one writer that runs the atomic replacement of AtomicFile.h (temporary,
// sync, rename) on a queue of its own (rt::Workers, kQueue), so that no frame
// waits for the disk. At the program's end that queue writes out everything
// still waiting before its thread is joined; a write handed over after that
// goes to disk at once, on the caller's thread.
//
// Rules:
// - The caller serialises on its own thread and hands over the bytes: what
//   reaches the disk is the snapshot of that moment.
// - Writes of one file go out in order, and the newest wins: bytes handed
//   over while an earlier write of the same file still waits take its place.
// - A write that fails leaves the previous file whole. Its bytes are kept and
//   tried again with the next write of that file (whose newer bytes replace
//   them) and at flush(). The failure is reported once, with its cause, on
//   standard error, from the runtime's thread (the next frame, the next
//   write or flush); further failures of that file stay quiet until one of
//   its writes succeeds.
// - flush() returns once everything handed over is on disk or has failed
//   again. The runtime calls it when the program ends and when it goes to
//   the background; a store calls settle() for its file before reading it.
// - A file's owner may watch it: it hears, on the runtime's thread, when the
//   file's writes start failing and when one lands again after that.
// - Loop::resetForTests() waits for the queue and forgets past failures and
//   watchers.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace rt {

class AtomicWriter {
public:
    static constexpr const char* kQueue = "file writer";
    static AtomicWriter& instance();

    // Queues `bytes` to replace the file at `path` (permission bits `mode`).
    void write(const std::string& path, std::vector<uint8_t> bytes, unsigned mode = 0644);
    // Waits until every queued write is done, trying each failed one once
    // more first. Answers whether every file holds its latest bytes.
    bool flush();
    // Waits until nothing queued for `path` is left (a failed write is not
    // tried again here): the file then holds what was last written, or the
    // previous file when that failed.
    void settle(const std::string& path);
    // Whether the latest write of `path` failed and its bytes wait for a retry.
    bool failing(const std::string& path);

    // Told on the runtime's thread (a later frame) when a write of `path`
    // fails after one that landed (written = false, with the cause) and when
    // one lands after such a failure (written = true). A path may have
    // several watchers (a watcher that outlives its owner captures it
    // weakly); they are kept until the loop's reset.
    using Watcher = std::function<void(bool written, const std::string& cause)>;
    void watch(const std::string& path, Watcher watcher);

    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

private:
    struct Job {
        std::vector<uint8_t> bytes;
        unsigned mode = 0644;
    };

    AtomicWriter();
    // Writes what is queued until nothing is (on the queue, or on the caller's
    // thread once the workers stopped).
    void drain();
    // Makes sure a drain will run; called with the lock held, which it may
    // let go of for a drain on the caller's thread.
    void startDrain(std::unique_lock<std::mutex>& lock);
    // For the loop's reset between tests: waits for what is queued, then
    // forgets failed writes and their reports, as a fresh program would.
    void reset();
    // Logs the failures found since the last call (the runtime's thread only).
    void report();
    bool idleFor(const std::string& path) const;
    // Posts the reports and the news of `path` to its watchers (mutex_ held).
    void tell(const std::string& path, bool written, const std::string& cause);

    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::string> order_;   // paths with queued bytes, oldest first
    std::map<std::string, Job> queued_;
    std::map<std::string, Job> failed_;   // bytes whose write failed, kept for a retry
    std::set<std::string> failing_;       // files whose failure was reported already
    std::vector<std::string> reports_;    // failures still to log
    std::multimap<std::string, Watcher> watchers_;
    std::string writing_;                 // the path being written, empty when idle
    bool draining_ = false;               // a drain is queued or under way
};

}  // namespace rt
