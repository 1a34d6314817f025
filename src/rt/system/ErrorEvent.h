/*
 * Reports a failure as an event: TextEvent holds the message and this class adds an integer error
 * id. The id appears in toString and clone, and scripts read it as errorID.
 */
#pragma once
// "error": a failure reported as an event, with a text and an error id.
#include "TextEvent.h"

namespace rt {

class ErrorEvent : public TextEvent {
public:
    static constexpr const char* ERROR = "error";

    explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = "",
                        int errorID = 0)
        : TextEvent(std::move(type), bubbles, cancelable, std::move(text)), errorID_(errorID) {}

    std::string className() const override { return "ErrorEvent"; }
    std::string toString() const override {
        // Calls the virtual className(), so subclasses such as IOErrorEvent print their own name
        // here.
        return formatEvent(*this, className(), {{"text", text}, {"errorID", errorID_}});
    }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ErrorEvent>(type(), bubbles(), cancelable(), text, errorID_);
    }

    int errorID() const { return errorID_; }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override {
        // Other names go on to TextEvent, so text and the base fields stay readable.
        if (name == "errorID") out = errorID_;
        else return TextEvent::getBuiltin(name, out);
        return true;
    }

private:
    int errorID_;
};

}  // namespace rt
