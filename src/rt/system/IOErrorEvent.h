#pragma once
// "ioError": a load or file operation failed (the text says which and why).
#include "ErrorEvent.h"

namespace rt {

class IOErrorEvent : public ErrorEvent {
public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = "",
                          int errorID = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

    std::string className() const override { return "IOErrorEvent"; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<IOErrorEvent>(type(), bubbles(), cancelable(), text, errorID());
    }
};

}  // namespace rt
