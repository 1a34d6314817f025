/*
 * Forwards each call to the shared Workers queue kQueue. The queue is defined with one thread and
 * DropWaiting inside a function-local static, so it is defined once, on first use.
 */
#include "rt/system/BackgroundWork.h"

namespace rt::background {

namespace {

Workers& queue() {
    static Workers& w = [] () -> Workers& {
        Workers::instance().define({kQueue, 1, Workers::AtStop::DropWaiting});
        return Workers::instance();
    }();
    return w;
}

}  // namespace

void run(std::string name, std::function<Answer()> work) { queue().run(kQueue, std::move(name), std::move(work)); }

std::vector<std::string> pending() { return queue().pending(kQueue); }

bool waitIdle(int maxMs) { return queue().waitIdle(kQueue, maxMs); }

bool onWorker() { return queue().onQueue(kQueue); }

}  // namespace rt::background
