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
#include "rt/files/SharedBytes.h"

namespace rt {

// What every Sound made from the same bytes shares: the file, what it holds,
// and the audio prepared for the current output (decoded once, not per sound).
// The bytes may lie in a library's mapped file: a file cut short under them
// reads as zeros past its end, and the sound is refused when it is prepared.
struct SoundData {
    SharedBytes bytes;
    std::optional<AudioInfo> info;
    std::shared_ptr<AudioBackend::Clip> clip;
    uint64_t clipBackend = 0;  // the engine's backend serial the clip was made for
};

class Sound : public EventDispatcher {
public:
    // Never fails: bytes that are not a playable WAV or Ogg give a sound of
    // length 0 whose play() answers null, with the reason on standard error.
    static std::shared_ptr<Sound> fromBytes(std::vector<uint8_t> bytes, const std::string& name = "sound");
    // Sounds of the same shared bytes (a library's sound symbol: the same
    // bytes where the library holds them) share their data: the file is read
    // and decoded once however many sounds are made.
    static std::shared_ptr<Sound> fromSharedBytes(SharedBytes bytes, const std::string& name = "sound");

    std::string className() const override { return "Sound"; }
    bool isDynamic() const override { return false; }

    const std::string& name() const { return name_; }
    bool playable() const { return data_->info.has_value(); }
    double length() const { return data_->info ? data_->info->lengthMs : 0; }

    // startTime: ms into the sound where every repeat starts; loops: how many
    // times to play it (0 and 1 both mean once).
    SoundChannelPtr play(double startTime = 0, int loops = 0, const SoundTransformPtr& transform = nullptr);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class AudioEngine;
    std::string name_;
    std::shared_ptr<SoundData> data_;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace rt
