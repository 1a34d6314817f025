#pragma once
// Volume (0..1) and pan (-1 left .. 1 right) of a channel or of the whole mixer.
// A plain value: channels hand out copies and take copies.
#include <memory>

#include "rt/core/Value.h"

namespace rt {

class SoundTransform : public ScriptObject {
public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
    static std::shared_ptr<SoundTransform> make(double volume = 1, double pan = 0) {
        return std::make_shared<SoundTransform>(volume, pan);
    }
    std::shared_ptr<SoundTransform> clone() const { return make(volume, pan); }

    std::string className() const override { return "SoundTransform"; }
    bool isDynamic() const override { return false; }

    double volume;
    double pan;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using SoundTransformPtr = std::shared_ptr<SoundTransform>;

}  // namespace rt
