/*
 * An ErrorEvent subtype for "securityError" that adds no fields. toString and getBuiltin are
 * inherited, so only className and clone differ from the base.
 */
#pragma once
// "securityError": an operation was refused (a URL scheme not allowed, say).
#include "ErrorEvent.h"

namespace rt {

class SecurityErrorEvent : public ErrorEvent {
public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                                std::string text = "", int errorID = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

    std::string className() const override { return "SecurityErrorEvent"; }
    // Rebuilds the event from the inherited text and errorID, so the copy keeps this subtype.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<SecurityErrorEvent>(type(), bubbles(), cancelable(), text, errorID());
    }
};

}  // namespace rt
