#pragma once
// An audio output that plays nothing but keeps the time of every voice on the
// loop's clock, so headless runs and tests see the same channels, positions
// and "soundComplete" events a real device would give.
#include <vector>

#include "AudioBackend.h"

namespace rt {

class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(int voices = 32);

    const char* name() const override { return "silent"; }
    int voiceCount() const override { return static_cast<int>(voices_.size()); }
    std::shared_ptr<Clip> prepare(std::span<const uint8_t> bytes, const AudioInfo& info, std::string* error) override;
    bool start(int slot, const std::shared_ptr<Clip>& clip, double startMs, int plays, double volume, double pan) override;
    void stop(int slot) override;
    void setVolume(int slot, double volume, double pan) override;
    void poll(double nowMs) override;

    // What the voice is doing (tests look at volumes and pans).
    bool playing(int slot) const { return voices_.at(slot).playing; }
    double volume(int slot) const { return voices_.at(slot).volume; }
    double pan(int slot) const { return voices_.at(slot).pan; }

private:
    struct Voice {
        bool playing = false;
        double endsAt = 0;
        double volume = 1;
        double pan = 0;
    };
    std::vector<Voice> voices_;
};

}  // namespace rt
