/*
 * Wraps a label name and its frame number as a read-only script object. Both are set once by the
 * constructor and never changed by the class. Script reads them through getBuiltin. A write to
 * either name calls throwReadOnly, and any other name is left to the caller.
 */
#pragma once
// A frame label of a movie clip, as `currentLabels` hands them out.
#include <memory>

#include "PropertyNames.h"
#include "rt/core/Value.h"

namespace rt {

class FrameLabel : public ScriptObject {
public:
    FrameLabel(std::string name, int frame) : name_(std::move(name)), frame_(frame) {}

    std::string className() const override { return "FrameLabel"; }
    bool isDynamic() const override { return false; }

    const std::string& name() const { return name_; }
    int frame() const { return frame_; }

protected:
    bool getBuiltin(std::string_view n, Value& out) const override {
        if (n == "name") out = name_;
        else if (n == "frame") out = frame_;
        else return false;
        return true;
    }
    bool setBuiltin(std::string_view n, const Value&) override {
        // Both known names go to throwReadOnly with the class name. Any other name falls through
        // and returns false.
        if (n == "name" || n == "frame") throwReadOnly(n, className());
        return false;
    }
    bool hasBuiltin(std::string_view n) const override { return n == "name" || n == "frame"; }

private:
    std::string name_;
    int frame_;
};

}  // namespace rt
