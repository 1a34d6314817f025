/*
 * Collects a whole response in buffer_ chunk by chunk, then on completion converts it by
 * dataFormat into data and dispatches complete. load() resets the counters and the buffer before
 * starting. close() abandons the fetch and drops the partial bytes but keeps the previous data.
 */
#include "rt/net/URLLoader.h"

#include "rt/core/Milestones.h"
#include "rt/core/Errors.h"
#include "rt/files/ByteArray.h"
#include "rt/net/FetchEvents.h"
#include "rt/net/URLVariables.h"
#include "rt/system/IOErrorEvent.h"

namespace rt {

void URLLoader::received(const uint8_t* data, size_t size, double loaded, double total) {
    buffer_.insert(buffer_.end(), data, data + size);
    bytesLoaded = loaded;
    bytesTotal = total;
}

void URLLoader::completed() {
    // buffer_ is cleared after the move, so it is empty for the next load whatever state the move
    // left it in.
    ByteBuffer bytes = std::move(buffer_);
    buffer_.clear();
    if (dataFormat == URLLoaderDataFormat::BINARY) {
        data = Value(ByteArray::make(std::move(bytes)));
    } else if (dataFormat == URLLoaderDataFormat::VARIABLES) {
        try {
            data = Value(URLVariables::make(std::string(bytes.begin(), bytes.end())));
        } catch (const Error& e) {
            // A body that does not parse as URL variables yields ioError, with the parse error's
            // text and id, instead of complete; data keeps its previous value.
            dispatchErrorEvent(*this, std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, e.what(), e.errorID()), e.what());
            return;
        }
    } else {
        // Any dataFormat other than binary or variables, an unknown string included, gives text.
        data = Value(std::string(bytes.begin(), bytes.end()));
    }
    if (milestonesRecorded()) markMilestone("data " + url_);
    dispatchEvent(Event::COMPLETE);
}

void URLLoader::load(const URLRequest& request) {
    close();
    bytesLoaded = bytesTotal = 0;
    buffer_.clear();
    url_ = request.url;
    startFetch(request);
}

void URLLoader::close() {
    fetch_.cancel();
    buffer_.clear();
}

bool URLLoader::getBuiltin(std::string_view name, Value& out) const {
    if (name == "dataFormat") out = Value(dataFormat);
    else if (name == "data") out = data;
    else if (name == "bytesLoaded") out = Value(bytesLoaded);
    else if (name == "bytesTotal") out = Value(bytesTotal);
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool URLLoader::setBuiltin(std::string_view name, const Value& v) {
    // Any string is accepted here. bytesLoaded and bytesTotal are not handled, so setting them
    // falls through to the base.
    if (name == "dataFormat") dataFormat = v.toString();
    else if (name == "data") data = v;
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool URLLoader::hasBuiltin(std::string_view name) const {
    return name == "dataFormat" || name == "data" || name == "bytesLoaded" || name == "bytesTotal" ||
           EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
