#pragma once
// An event dispatcher that runs one fetch at a time and hears it through
// FetchEvents: the base of URLLoader and URLStream. What differs between
// them is what a chunk does (received) and what completion dispatches
// (completed); starting, abandoning and forgetting the fetch live here.
//
// The dispatcher must be owned by a shared_ptr: the listener holds it while
// the fetch runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/core/EventDispatcher.h"
#include "rt/net/RunningFetch.h"
#include "rt/net/URLRequest.h"

namespace rt {

class FetchingDispatcher : public EventDispatcher {
protected:
    // Fetches the request for this dispatcher, abandoning a running fetch.
    void startFetch(const URLRequest& request);

    RunningFetch fetch_;

private:
    friend class FetchEvents;
    // A chunk arrived; its "progress" follows.
    virtual void received(const uint8_t* data, size_t size, double loaded, double total) = 0;
    // The fetch ended well: dispatch "complete".
    virtual void completed() = 0;
    // A local file, mapped whole before the first chunk: a dispatcher that
    // keeps the whole body may take it here (see FetchListener).
    virtual bool takesFile() const { return false; }
    virtual void takeFile(std::shared_ptr<const ByteBlock>) {}
};

}  // namespace rt
