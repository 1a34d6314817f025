#pragma once
// "parseError": the archive could not be read; `text` says why ("EOF" when
// the bytes ended before the archive did).
#include <memory>
#include <string>

#include "rt/core/Event.h"

namespace zip {

class ZipErrorEvent : public rt::Event {
public:
    static constexpr const char* PARSE_ERROR = "parseError";

    explicit ZipErrorEvent(std::string type, std::string text = "", bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string className() const override { return "ZipErrorEvent"; }
    rt::EventPtr clone() const override {
        return std::make_shared<ZipErrorEvent>(type(), text, bubbles(), cancelable());
    }

    std::string text;

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name == "text") {
            out = text;
            return true;
        }
        return rt::Event::getBuiltin(name, out);
    }
    bool hasBuiltin(std::string_view name) const override { return name == "text" || rt::Event::hasBuiltin(name); }
};

}  // namespace zip
