/*
 * An event that carries two byte counts, loaded and total, next to the base Event's type and
 * flags. toString prints them, scripts read them by name, and clone copies them into a new event
 * of the same type.
 */
#pragma once
// "progress" (and "socketData"): bytes loaded so far out of a total.
#include "EventText.h"

namespace rt {

class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* SOCKET_DATA = "socketData";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    std::string className() const override { return "ProgressEvent"; }
    std::string toString() const override {
        return formatEvent(*this, "ProgressEvent", {{"bytesLoaded", bytesLoaded}, {"bytesTotal", bytesTotal}});
    }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ProgressEvent>(type(), bubbles(), cancelable(), bytesLoaded, bytesTotal);
    }

    double bytesLoaded;
    double bytesTotal;

protected:
    // Only the two count names are answered here; any other name goes to Event::getBuiltin, whose
    // answer is returned as is. True means out was set.
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "bytesLoaded") out = bytesLoaded;
        else if (name == "bytesTotal") out = bytesTotal;
        else return Event::getBuiltin(name, out);
        return true;
    }
};

}  // namespace rt
