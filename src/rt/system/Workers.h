#pragma once
// Every thread the program starts for its own work belongs to Workers.
//
// Work runs on named queues. A queue has one thread (its jobs run one at a
// time in the order asked) or a few (its jobs run side by side, in no
// promised order). A queue's threads start with its first job and stay until
// the program stops taking jobs. What a job answers runs later as a task of
// the loop (Loop::post), never on the queue's thread.
//
// The orderly end (stop()): no queue takes jobs any longer; each queue either
// drops the jobs still waiting or runs them, as it was declared; a job already
// running finishes (a job that waits on something outside the program asks
// waitForStop and returns early); then every thread is joined. The program's
// end and the tests' reset both go through it, before the loop is torn down,
// so no thread outlives main and no job reads what the exit destroys.
//
// A job that waits on something outside its queue (a thread of a library,
// a test holding the queue) waits through waitUnlessStopping(), which the
// stop cuts short: the stop never waits on what the program does not own.
// A job that fails while the workers stop is logged by the stop itself, on
// its thread, since the loop that would run its answer is being torn down.
//
// Only run(), pending(), waitIdle(), onQueue(), waitForStop(),
// waitUnlessStopping(), wakeWaiting() and a Hold's calls may be made from any
// thread; define(), stop() and restart() belong to the loop's thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt {

class Workers {
public:
    // What a job hands back to the loop's thread: run there as a task.
    using Answer = std::function<void()>;
    using Job = std::function<Answer()>;

    // What a queue does with its waiting jobs when the program stops taking jobs.
    enum class AtStop { DropWaiting, RunWaiting };

    struct QueueSettings {
        std::string name;        // also the threads' name (its first 15 characters)
        unsigned threads = 1;    // 1: in order; more: side by side
        AtStop atStop = AtStop::DropWaiting;
    };

    static Workers& instance();

    // Declares a queue (again: the same queue; the first declaration holds).
    void define(const QueueSettings& settings);

    // Queues `job` on the queue named `queue` (declared before). `name` says
    // what the job is in messages about what is still awaited. Answers false,
    // and drops the job, once the program stopped taking jobs.
    bool run(const std::string& queue, std::string name, Job job);

    // The names of the jobs of a queue not yet done (running first, then
    // waiting, oldest first).
    std::vector<std::string> pending(const std::string& queue) const;
    // Blocks until every job of the queue is done (its answer posted), or
    // maxMs passed; true when none is left.
    bool waitIdle(const std::string& queue, int maxMs) const;
    // Whether the calling thread is one of the queue's.
    bool onQueue(const std::string& queue) const;

    // For a job that waits on something outside the program (a child
    // process): waits up to maxMs and answers whether the program is
    // stopping, in which case the job returns at once.
    bool waitForStop(int maxMs);
    bool stopping() const { return stopping_.load(std::memory_order_acquire); }

    // For a job that waits for another thread's work: blocks until `done`
    // answers true or the program stops taking jobs, and answers done().
    // The thread that makes `done` true calls wakeWaiting() afterwards.
    bool waitUnlessStopping(const std::function<bool()>& done);
    void wakeWaiting();

    // Keeps one thread of a queue busy with a job that waits until the hold
    // is let go (release(), or the Hold destroyed): what comes after it on
    // the queue waits meanwhile. A stop while it holds makes the job fail
    // ("still held when the workers stopped", logged with the job's name),
    // so a hold nobody lets go of never keeps the stop waiting.
    class Hold {
    public:
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { release(); }
        void release();
        // Blocks until the job holds its thread, or maxMs passed; true when it does.
        bool waitHolding(int maxMs) const;

    private:
        friend class Workers;
        struct State;
        explicit Hold(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };
    Hold hold(const std::string& queue, std::string name);

    // The orderly end described above. Returns once every thread is joined.
    void stop();
    // Takes jobs again after stop() (the tests' reset); threads start anew
    // with each queue's next job.
    void restart();

    // Threads running now, over every queue.
    size_t threadCount() const;

    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

private:
    struct Queue;
    Workers();
    Queue* find(const std::string& name) const;
    static void work(Queue& q);

    mutable std::mutex mutex_;  // guards queues_ (the list, not each queue)
    // What waitForStop and waitUnlessStopping wait on: the stop, or a wake.
    std::vector<std::unique_ptr<Queue>> queues_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex stopMutex_;
    mutable std::condition_variable stopped_;
};

}  // namespace rt
