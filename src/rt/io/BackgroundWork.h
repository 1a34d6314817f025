#pragma once
// The program's background worker: work that would hold a frame too long
// (decoding a picture that came over the network, parsing a list that did)
// runs on it, one job at a time in the order asked, and what the job answers
// runs later as a task of the loop. The loop's thread never waits for it,
// except where a headless run or a test asks to (waitIdle).
#include <functional>
#include <string>
#include <vector>

namespace rt::background {

// What a job hands back to the loop's thread: run there as a task.
using Answer = std::function<void()>;

// Runs `work` on the worker; the Answer it returns (if any) runs as a task of
// the loop, never inside this call. `name` says what the job is in messages
// about what is still awaited ("http://.../a.png (decoding)").
void run(std::string name, std::function<Answer()> work);

// The names of the jobs whose answers are not yet posted, oldest first.
std::vector<std::string> pending();

// Blocks until every job asked for has posted its answer, or maxMs passed;
// true when none is left.
bool waitIdle(int maxMs);

// Whether the calling thread is the worker.
bool onWorker();

}  // namespace rt::background
