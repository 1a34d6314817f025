#pragma once
// The audio device through SDL2_mixer: clips are decoded once into the
// device's format; a voice is a mixer channel.
#include <memory>
#include <string>
#include <vector>

#include "AudioBackend.h"

struct Mix_Chunk;

namespace rt {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nothing with a message when there is none.
    static std::unique_ptr<SdlAudioBackend> open(int voices, std::string* error);
    // As open, on a thread of SDL's own, waited for: SDL keeps state per
    // thread (its error text) that it frees only when one of its own threads
    // ends, so a device opened from any other thread would leave it behind.
    // The wait ends early when the program stops taking jobs (Workers): the
    // device is then given up (nothing, with a message), and SDL's thread,
    // left to itself, closes it if it ever opens.
    static std::unique_ptr<SdlAudioBackend> openOnSdlThread(int voices, std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "SDL2_mixer"; }
    int voiceCount() const override { return voices_; }
    std::shared_ptr<Clip> prepare(std::span<const uint8_t> bytes, const AudioInfo& info, std::string* error) override;
    bool start(int slot, const std::shared_ptr<Clip>& clip, double startMs, int plays, double volume, double pan) override;
    void stop(int slot) override;
    void setVolume(int slot, double volume, double pan) override;

private:
    explicit SdlAudioBackend(int voices);
    static void channelFinished(int channel);

    int voices_;
    int frequency_ = 0;
    int frameBytes_ = 4;
    // Per voice: the clip it plays (kept alive while the mixer reads it) and
    // the chunk that starts part-way into the clip.
    struct Playing {
        std::shared_ptr<Clip> clip;
        std::unique_ptr<Mix_Chunk> offsetChunk;
    };
    std::vector<Playing> playing_;
};

}  // namespace rt
