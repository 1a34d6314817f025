/*
 * Sends diagnostic lines to one replaceable sink, guarded by a mutex. traceLine goes to the sink
 * or else standard error; logError goes to both.
 */
#include "Trace.h"

#include <cstdio>
#include <mutex>

namespace rt {

namespace {
std::mutex& traceMutex() {
    static std::mutex m;
    return m;
}
TraceSink& currentSink() {
    static TraceSink sink;
    return sink;
}
}  // namespace

void traceLine(const std::string& line) {
    // The sink is copied under the lock and called after the lock is released, so a sink may call
    // setTraceSink without deadlocking.
    TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(traceMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(traceMutex());
    TraceSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void logError(const std::string& line) {
    TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(traceMutex());
        sink = currentSink();
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    if (sink) sink(line);
}

}  // namespace rt
