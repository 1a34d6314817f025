/*
 * Defines the "fileLoaded" event, which carries one archive entry as a shared pointer. clone()
 * copies that pointer, so the clone and the original refer to the same ZipFile object. Script-side
 * reads of "file" are answered in ZipEvent.cpp.
 */
#pragma once
// "fileLoaded": an archive entry has been read completely.
#include <memory>
#include <string>

#include "rt/core/Event.h"
#include "zip/ZipFile.h"

namespace zip {

class ZipEvent : public rt::Event {
public:
    static constexpr const char* FILE_LOADED = "fileLoaded";

    explicit ZipEvent(std::string type, ZipFilePtr file = nullptr, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), file(std::move(file)) {}

    std::string className() const override { return "ZipEvent"; }
    std::string toString() const override;
    rt::EventPtr clone() const override { return std::make_shared<ZipEvent>(type(), file, bubbles(), cancelable()); }

    // May be null when the event is built without an entry.
    ZipFilePtr file;

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace zip
