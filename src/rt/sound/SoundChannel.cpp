/*
 * Implements a channel's position, stop and transform, and the script properties position,
 * soundTransform, leftPeak and rightPeak. While playing, the position is computed from the loop
 * clock and not stored. stop() freezes it into endPosition_ and then asks the engine to stop the
 * voice. A transform change reaches the engine only while the channel plays.
 */
#include "SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "AudioEngine.h"
#include "rt/system/Loop.h"

namespace rt {

SoundChannel::SoundChannel(Private, uint64_t voiceId, int slot, double startMs, double lengthMs, int plays,
                           double startedAt, double volume, double pan)
    : voiceId_(voiceId), slot_(slot), startMs_(startMs), lengthMs_(lengthMs), plays_(plays), startedAt_(startedAt),
      volume_(volume), pan_(pan) {}

// The segment from startMs_ to lengthMs_ repeats plays_ times. Example: start 1000, length 3000,
// plays 2 and 2500 ms elapsed give 1000 + 2500 mod 2000 = 1500; from 4000 ms elapsed it reads
// 3000. A kNotStarted start makes elapsed 0, so it reads startMs_.
double SoundChannel::positionAt(double now) const {
    const double segment = lengthMs_ - startMs_;
    const double elapsed = std::max(0.0, now - startedAt_);
    if (segment <= 0) return startMs_;
    if (elapsed >= segment * plays_) return lengthMs_;
    return startMs_ + std::fmod(elapsed, segment);
}

double SoundChannel::position() const {
    return playing_ ? positionAt(Loop::instance().now()) : endPosition_;
}

void SoundChannel::stop() {
    if (!playing_) return;
    // Read before playing_ turns false, because position() reads the clock only while playing.
    endPosition_ = positionAt(Loop::instance().now());
    playing_ = false;
    AudioEngine::instance().stopChannel(*this);
}

void SoundChannel::setSoundTransform(const SoundTransformPtr& t) {
    volume_ = t ? t->volume : 1.0;
    pan_ = t ? t->pan : 0.0;
    if (playing_) AudioEngine::instance().revoice(*this);
}

bool SoundChannel::getBuiltin(std::string_view name, Value& out) const {
    if (name == "position") out = position();
    else if (name == "soundTransform") out = soundTransform();
    else if (name == "leftPeak" || name == "rightPeak") out = playing_ ? volume_ : 0.0;
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool SoundChannel::setBuiltin(std::string_view name, const Value& v) {
    if (name == "soundTransform") setSoundTransform(v.as<SoundTransform>());
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool SoundChannel::hasBuiltin(std::string_view name) const {
    return name == "position" || name == "soundTransform" || name == "leftPeak" || name == "rightPeak" ||
           EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
