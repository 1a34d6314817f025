/*
 * Routes runtime trace lines into lines_ while alive, then hands the sink back to its predecessor.
 */
#include "support/TraceCapture.h"

namespace marbek::testing {

TraceCapture::TraceCapture() {
    // The sink captures this, so the destructor must restore the previous sink before the object
    // goes.
    previous_ = rt::setTraceSink([this](const std::string& line) { lines_.push_back(line); });
}

TraceCapture::~TraceCapture() { rt::setTraceSink(previous_); }

size_t TraceCapture::count(std::string_view part) const {
    size_t n = 0;
    for (const std::string& l : lines_)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

std::string TraceCapture::text() const {
    std::string out;
    for (const std::string& l : lines_) out += l + "\n";
    return out;
}

}  // namespace marbek::testing
