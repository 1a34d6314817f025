/*
 * Keeps each voice's end time on the loop clock, and poll reports a voice as ended once that time
 * has passed.
 */
#include "SilentAudioBackend.h"

#include "rt/system/Loop.h"

namespace rt {

SilentAudioBackend::SilentAudioBackend(int voices) : voices_(static_cast<size_t>(voices)) {}

std::shared_ptr<AudioBackend::Clip> SilentAudioBackend::prepare(std::span<const uint8_t>, const AudioInfo& info,
                                                                std::string*) {
    auto clip = std::make_shared<Clip>();
    clip->info = info;
    return clip;
}

bool SilentAudioBackend::start(int slot, const std::shared_ptr<Clip>& clip, double startMs, int plays, double volume,
                               double pan) {
    Voice& v = voices_.at(slot);
    // The end is the length minus the start, times the plays: a 1000 ms clip started at 250 ms and
    // played twice ends 1500 ms after now. A start past the end makes the voice end at the next
    // poll.
    double once = clip->info.lengthMs - startMs;
    if (once < 0) once = 0;
    v.playing = true;
    v.endsAt = Loop::instance().now() + once * plays;
    v.volume = volume;
    v.pan = pan;
    return true;
}

void SilentAudioBackend::stop(int slot) { voices_.at(slot).playing = false; }

void SilentAudioBackend::setVolume(int slot, double volume, double pan) {
    voices_.at(slot).volume = volume;
    voices_.at(slot).pan = pan;
}

void SilentAudioBackend::poll(double nowMs) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].playing && nowMs >= voices_[i].endsAt) {
            // Cleared before reporting, so each end is reported only once.
            voices_[i].playing = false;
            reportEnded(static_cast<int>(i));
        }
    }
}

}  // namespace rt
