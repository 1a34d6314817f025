#pragma once
// One playing of a sound. It is its own handle: once it ended or was stopped
// it never touches the mixer again, even when the mixer has given its voice
// to another sound. Sends "soundComplete" (on the loop) when it plays to its end.
#include <cstdint>
#include <limits>
#include <memory>

#include "SoundTransform.h"
#include "rt/core/EventDispatcher.h"

namespace rt {

class SoundChannel : public EventDispatcher {
public:
    std::string className() const override { return "SoundChannel"; }
    bool isDynamic() const override { return false; }

    void stop();
    // Milliseconds into the sound: moves while playing; after stop() it stays
    // where it stopped, after the end it reads the sound's length.
    double position() const;
    bool playing() const { return playing_; }

    // A copy: changing it changes nothing until it is assigned back.
    SoundTransformPtr soundTransform() const { return SoundTransform::make(volume_, pan_); }
    void setSoundTransform(const SoundTransformPtr& t);

    // Not user-constructible; Sound::play makes channels.
    struct Private {};
    // The start time of a play that waits for its output: its position stays
    // at its start until the engine starts it.
    static constexpr double kNotStarted = std::numeric_limits<double>::infinity();
    SoundChannel(Private, uint64_t voiceId, int slot, double startMs, double lengthMs, int plays, double startedAt,
                 double volume, double pan);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class AudioEngine;
    double positionAt(double now) const;

    uint64_t voiceId_;
    int slot_;
    double startMs_;
    double lengthMs_;
    int plays_;
    double startedAt_;
    double volume_;
    double pan_;
    bool playing_ = true;
    double endPosition_ = 0;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace rt
