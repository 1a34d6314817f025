#pragma once
// The messaging bridge's event: its type is the native side's status code,
// `data` the level as it came.
#include <memory>
#include <string>

#include "rt/core/Event.h"

namespace marbek {

class WeChatEvent : public rt::Event {
public:
    static constexpr const char* onSendResult = "onSendResult";

    explicit WeChatEvent(std::string type, rt::Value data = nullptr, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::string className() const override { return "WeChatEvent"; }
    std::shared_ptr<rt::Event> clone() const override {
        return std::make_shared<WeChatEvent>(type(), data, bubbles(), cancelable());
    }

    rt::Value data;

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name == "data") out = data;
        else return rt::Event::getBuiltin(name, out);
        return true;
    }
};

}  // namespace marbek
