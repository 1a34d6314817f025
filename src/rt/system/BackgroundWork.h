#pragma once
// The program's background queue: work that would hold a frame too long
// (decoding a picture that came over the network, parsing a list that did)
// runs on it, one job at a time in the order asked, and what the job answers
// runs later as a task of the loop. The loop's thread never waits for it,
// except where a headless run or a test asks to (waitIdle).
//
// It is the rt::Workers queue named kQueue: its thread is joined at the
// program's end and at the tests' reset. There the jobs still waiting are
// dropped (with what they hold) and the one running finishes; its answer
// reaches a loop that is being torn down and is dropped.
#include <functional>
#include <string>
#include <vector>

#include "rt/system/Workers.h"

namespace rt::background {

inline constexpr const char* kQueue = "background work";

// What a job hands back to the loop's thread: run there as a task.
using Answer = Workers::Answer;

// Runs `work` on the queue; the Answer it returns (if any) runs as a task of
// the loop, never inside this call. `name` says what the job is in messages
// about what is still awaited ("http://.../a.png (decoding)"). Once the
// program stopped taking jobs, `work` is dropped unrun.
void run(std::string name, std::function<Answer()> work);

// The names of the jobs whose answers are not yet posted, oldest first.
std::vector<std::string> pending();

// Blocks until every job asked for has posted its answer, or maxMs passed;
// true when none is left.
bool waitIdle(int maxMs);

// Whether the calling thread is the queue's.
bool onWorker();

}  // namespace rt::background
