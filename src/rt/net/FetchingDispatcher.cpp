/*
 * Starts the fetch with a FetchEvents listener holding this dispatcher, so shared_from_this needs
 * shared_ptr ownership.
 */
#include "rt/net/FetchingDispatcher.h"

#include <memory>

#include "rt/net/FetchEvents.h"

namespace rt {

void FetchingDispatcher::startFetch(const URLRequest& request) {
    fetch_.start(request, std::make_shared<FetchEvents>(std::static_pointer_cast<FetchingDispatcher>(shared_from_this())));
}

}  // namespace rt
