#pragma once
// A sound from the bytes of a WAV or Ogg file (the art libraries embed them).
// play() starts a new channel each time, or answers null when every voice of
// the mixer is busy or the sound could not be read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AudioBackend.h"
#include "SoundChannel.h"
#include "rt/core/EventDispatcher.h"

namespace rt {

class Sound : public EventDispatcher {
public:
    // Never fails: bytes that are not a playable WAV or Ogg give a sound of
    // length 0 whose play() answers null, with the reason on standard error.
    static std::shared_ptr<Sound> fromBytes(std::vector<uint8_t> bytes, const std::string& name = "sound");

    std::string className() const override { return "Sound"; }
    bool isDynamic() const override { return false; }

    const std::string& name() const { return name_; }
    bool playable() const { return info_.has_value(); }
    double length() const { return info_ ? info_->lengthMs : 0; }

    // startTime: ms into the sound where every repeat starts; loops: how many
    // times to play it (0 and 1 both mean once).
    SoundChannelPtr play(double startTime = 0, int loops = 0, const SoundTransformPtr& transform = nullptr);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class AudioEngine;
    std::string name_;
    std::vector<uint8_t> bytes_;
    std::optional<AudioInfo> info_;
    // Prepared for the engine's current backend (remade when the backend changes).
    std::shared_ptr<AudioBackend::Clip> clip_;
    uint64_t clipBackend_ = 0;
    bool prepareFailed_ = false;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace rt
