// The program's workers: queues in order and side by side, answers run on
// the loop, the orderly stop (waiting jobs dropped or run as declared, the
// running job finished, every thread joined), an answer that arrives after
// the loop was torn down is dropped, and a queue held by a test lets the
// reset end even when the test never lets go of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rt/core/Trace.h"
#include "rt/system/Loop.h"
#include "rt/system/Workers.h"

namespace {

size_t processThreads() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A gate a job waits at until the test opens it (bounded, so a fault fails
// the test instead of hanging it).
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false, reached = false;
    void pass() {
        std::unique_lock<std::mutex> lock(m);
        reached = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    }
    bool waitReached() {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [this] { return reached; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
};

struct WorkersTest : ::testing::Test {
    rt::Loop& loop = rt::Loop::instance();
    rt::Workers& workers = rt::Workers::instance();
    std::vector<std::string> errors;
    void SetUp() override {
        loop.resetForTests();
        // The stop closes the queues in this order: the queue that runs its
        // waiting jobs comes first, so a case can hold the stop there.
        workers.define({"test run at stop", 1, rt::Workers::AtStop::RunWaiting});
        workers.define({"test in order", 1, rt::Workers::AtStop::DropWaiting});
        workers.define({"test side by side", 3, rt::Workers::AtStop::DropWaiting});
        rt::setTraceSink([this](const std::string& l) { errors.push_back(l); });
    }
    void TearDown() override {
        rt::setTraceSink({});
        loop.resetForTests();
    }
};

TEST_F(WorkersTest, OrderedQueueRunsJobsInTurnAndTheirAnswersOnTheLoop) {
    std::mutex m;
    std::vector<int> ran;
    std::vector<std::string> answered;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(workers.run("test in order", "job " + std::to_string(i), [&, i]() -> rt::Workers::Answer {
            {
                std::lock_guard<std::mutex> lock(m);
                ran.push_back(i);
            }
            const bool onQueue = workers.onQueue("test in order");
            return [&, i, onQueue] {
                answered.push_back(std::to_string(i) + (onQueue ? "" : " off the queue") +
                                   (loop.onLoopThread() ? "" : " off the loop"));
            };
        }));
    }
    ASSERT_TRUE(workers.waitIdle("test in order", 10000));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), ran);
    EXPECT_TRUE(answered.empty()) << "answers wait for the loop";
    loop.pump();
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4"}), answered);
    EXPECT_FALSE(workers.onQueue("test in order"));
}

TEST_F(WorkersTest, SideBySideQueueRunsItsJobsAtOnce) {
    // Three jobs that each wait for the other two: they finish only when
    // the queue runs them side by side.
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    bool allMet = true;
    for (int i = 0; i < 3; ++i)
        workers.run("test side by side", "meet", [&] {
            std::unique_lock<std::mutex> lock(m);
            ++arrived;
            cv.notify_all();
            if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == 3; })) allMet = false;
            return rt::Workers::Answer();
        });
    ASSERT_TRUE(workers.waitIdle("test side by side", 20000));
    EXPECT_TRUE(allMet);
}

TEST_F(WorkersTest, AJobThatThrowsIsNamedAndTheQueueGoesOn) {
    workers.run("test in order", "the broken one", []() -> rt::Workers::Answer { throw std::runtime_error("boom"); });
    bool after = false;
    workers.run("test in order", "after", [&] { return [&] { after = true; }; });
    ASSERT_TRUE(workers.waitIdle("test in order", 10000));
    loop.pump();
    EXPECT_TRUE(after);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("the broken one failed: boom")) << errors[0];
}

TEST_F(WorkersTest, StopFinishesTheRunningJobAndDropsOrRunsTheWaitingAsDeclared) {
    Gate dropping, running;
    std::mutex m;
    std::vector<std::string> ran;
    auto job = [&](Gate* gate, std::string what) {
        return [&, gate, what] {
            if (gate) gate->pass();
            std::lock_guard<std::mutex> lock(m);
            ran.push_back(what);
            return rt::Workers::Answer();
        };
    };
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> heldByDropped = held;
    workers.run("test in order", "running", job(&dropping, "running"));
    std::atomic<bool> droppedRan{false};
    workers.run("test in order", "waiting", [&, held] {
        droppedRan = true;
        std::lock_guard<std::mutex> lock(m);
        ran.push_back("a dropped job ran");
        return rt::Workers::Answer();
    });
    held.reset();
    workers.run("test run at stop", "running", job(&running, "running, then"));
    workers.run("test run at stop", "waiting", job(nullptr, "run at the stop"));
    ASSERT_TRUE(dropping.waitReached());
    ASSERT_TRUE(running.waitReached());
    EXPECT_EQ((std::vector<std::string>{"running", "waiting"}), workers.pending("test in order"));

    std::thread opener([&] {
        // The stop waits for the running jobs; they are let go once the stop
        // refuses new jobs. The ordered queue's job ends first, while the
        // stop still waits on the other queue and has not yet closed this
        // one: its worker must end there, not start the job the stop drops.
        while (!workers.stopping()) std::this_thread::yield();
        const size_t threadsBefore = processThreads();
        dropping.release();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!droppedRan && processThreads() >= threadsBefore && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        running.release();
    });
    workers.stop();
    opener.join();

    EXPECT_TRUE(heldByDropped.expired()) << "a dropped job lets go of what it held";
    EXPECT_EQ(0u, workers.threadCount());
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ((std::vector<std::string>{"run at the stop", "running", "running, then"}), ran);
    EXPECT_TRUE(workers.pending("test in order").empty());
    bool refused = true;
    EXPECT_FALSE(workers.run("test in order", "late", [&] {
        refused = false;
        return rt::Workers::Answer();
    }));

    workers.restart();
    EXPECT_TRUE(workers.run("test in order", "again", [&] {
        refused = false;
        return rt::Workers::Answer();
    }));
    ASSERT_TRUE(workers.waitIdle("test in order", 10000));
    EXPECT_FALSE(refused) << "after restart the queue runs jobs again";
}

TEST_F(WorkersTest, AnAnswerPostedAfterTheLoopStoppedIsDroppedAndFreed) {
    Gate gate;
    bool answered = false;
    auto payload = std::make_shared<std::string>("held by the answer");
    std::weak_ptr<std::string> watch = payload;
    workers.run("test in order", "held by the test", [&, payload]() mutable -> rt::Workers::Answer {
        gate.pass();
        return [&answered, p = std::move(payload)] { answered = !p->empty(); };
    });
    payload.reset();
    ASSERT_TRUE(gate.waitReached());
    loop.stop();
    gate.release();
    ASSERT_TRUE(workers.waitIdle("test in order", 10000));
    loop.pump();
    loop.advance(1000);
    EXPECT_FALSE(answered);
    EXPECT_EQ(0u, loop.frameCount()) << "a stopped loop runs no frame";
    // Posted from the worker, the dropped answer is let go of on the loop's
    // thread, at the next reset.
    loop.resetForTests();
    EXPECT_TRUE(watch.expired());
    loop.post([&] { answered = true; });
    loop.pump();
    EXPECT_TRUE(answered) << "the reset opens the loop again";
}

TEST_F(WorkersTest, StopLetsGoOfTasksAndTimersWhileTheProgramStands) {
    auto payload = std::make_shared<int>(1);
    std::weak_ptr<int> watch = payload;
    bool ran = false;
    loop.post([&ran, p = std::move(payload)] { ran = *p == 1; });
    loop.stop();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(0u, loop.pendingTasks());
    // Posted on the loop's thread after the stop: dropped at once.
    auto late = std::make_shared<int>(2);
    watch = late;
    loop.post([p = std::move(late)] {});
    EXPECT_TRUE(watch.expired());
    loop.pump();
    EXPECT_FALSE(ran);
}

TEST_F(WorkersTest, AWaitingJobHearsTheStopAtOnce) {
    Gate started;
    bool heardStop = false;
    workers.run("test in order", "waits outside", [&] {
        started.pass();
        heardStop = workers.waitForStop(60000);
        return rt::Workers::Answer();
    });
    ASSERT_TRUE(started.waitReached());
    started.release();
    workers.stop();  // returns only once the job returned
    EXPECT_TRUE(heardStop);
}

TEST_F(WorkersTest, NoThreadIsLeftAfterTheReset) {
    // A sanitizer may start a thread of its own with the process's first
    // thread: one started and joined first lets it come before the count.
    std::thread([] {}).join();
    const size_t before = processThreads();
    for (const char* q : {"test in order", "test side by side", "test run at stop"})
        workers.run(q, "some work", [] { return rt::Workers::Answer(); });
    EXPECT_EQ(before + 5, processThreads()) << "each queue starts its threads with its first job";
    loop.resetForTests();
    EXPECT_EQ(0u, workers.threadCount());
    EXPECT_EQ(before, processThreads());
}

TEST_F(WorkersTest, AHoldKeepsItsQueueWaitingUntilLetGoOrDestroyed) {
    struct Case {
        const char* name;
        void (*letGo)(std::optional<rt::Workers::Hold>&);
    };
    const Case cases[] = {
        {"released", [](std::optional<rt::Workers::Hold>& h) { h->release(); }},
        {"destroyed (a test that returned early)", [](std::optional<rt::Workers::Hold>& h) { h.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<rt::Workers::Hold> held(workers.hold("test in order", "held by the test"));
        ASSERT_TRUE(held->waitHolding(10000));
        bool after = false;
        workers.run("test in order", "after", [&] { return [&] { after = true; }; });
        EXPECT_EQ((std::vector<std::string>{"held by the test", "after"}), workers.pending("test in order"));
        c.letGo(held);
        ASSERT_TRUE(workers.waitIdle("test in order", 10000));
        loop.pump();
        EXPECT_TRUE(after);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WorkersTest, AHoldNobodyLetsGoOfFailsAtTheResetAndTheResetEnds) {
    std::thread([] {}).join();
    const size_t before = processThreads();
    rt::Workers::Hold held = workers.hold("test in order", "held by the test");
    ASSERT_TRUE(held.waitHolding(10000));
    bool after = false;
    workers.run("test in order", "after", [&] { return [&] { after = true; }; });

    // The reset runs on a thread of its own: one that waited on the hold
    // fails this test rather than hanging it, and is let go afterwards.
    std::promise<void> reset;
    std::future<void> resetDone = reset.get_future();
    std::thread resetter([&] {
        loop.resetForTests();
        reset.set_value();
    });
    const bool ended = resetDone.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    held.release();
    resetter.join();
    loop.resetForTests();  // the test's thread is the loop's again

    EXPECT_TRUE(ended) << "the reset waited on a job held by the test";
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("held by the test failed: still held when the workers stopped"))
        << errors[0];
    EXPECT_EQ(0u, workers.threadCount());
    EXPECT_EQ(before, processThreads());
    loop.pump();
    EXPECT_FALSE(after) << "the job waiting behind the hold was dropped by the reset";
}

}  // namespace
