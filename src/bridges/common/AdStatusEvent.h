#pragma once
// The shape of the ad networks' bridge events (Self names itself with
// CLASS_NAME): the native status code as the type, and the status level as
// the data (a banner size for a received banner).
#include <memory>
#include <string>

#include "rt/core/Event.h"

namespace marbek {

template <class Self>
class AdStatusEvent : public rt::Event {
public:
    explicit AdStatusEvent(std::string type, rt::Value data = nullptr, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::string className() const override { return Self::CLASS_NAME; }
    std::shared_ptr<rt::Event> clone() const override {
        return std::make_shared<Self>(type(), data, bubbles(), cancelable());
    }

    rt::Value data;

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name == "data") {
            out = data;
            return true;
        }
        return rt::Event::getBuiltin(name, out);
    }
};

}  // namespace marbek
