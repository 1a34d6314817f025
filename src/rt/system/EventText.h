#pragma once
// The text form of events, as the runtime prints them:
//   [ProgressEvent type="progress" bubbles=false cancelable=false eventPhase=2 bytesLoaded=10 bytesTotal=20]
// Texts are quoted, numbers and Booleans are not.
#include <initializer_list>
#include <string>
#include <utility>

#include "rt/core/Event.h"

namespace rt {

inline std::string formatEvent(const Event& e, const std::string& cls,
                               std::initializer_list<std::pair<const char*, Value>> extra = {}) {
    std::string s = "[" + cls + " type=\"" + e.type() + "\" bubbles=" + (e.bubbles() ? "true" : "false") +
                    " cancelable=" + (e.cancelable() ? "true" : "false") +
                    " eventPhase=" + std::to_string(static_cast<int>(e.eventPhase()));
    for (auto& [name, v] : extra) {
        s += " ";
        s += name;
        s += "=";
        s += v.isString() ? "\"" + v.stringValue() + "\"" : v.toString();
    }
    return s + "]";
}

}  // namespace rt
