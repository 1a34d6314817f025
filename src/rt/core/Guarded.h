#pragma once
// guarded(where, f): runs one piece of work on behalf of others (a frame hook,
// a timer's listeners, a native view's drawing) so that whatever it throws is
// logged and stops there, and the caller goes on with the next piece.
//
// The line reads "Error in <where>: <kind>: <message>", the kind being the
// runtime error's class name (TypeError, RangeError, ...) and left out for
// other exceptions. Nothing is built unless something was thrown.
#include <string_view>
#include <utility>

namespace rt {

// Logs the exception being handled; call it only inside a catch block.
void logCaught(std::string_view where);

template <class F>
void guarded(std::string_view where, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (...) {
        logCaught(where);
    }
}

}  // namespace rt
