#pragma once
// The sound engine behind Sound, SoundChannel and SoundMixer: it owns the audio
// backend (the device in a window, the silent one headless and in tests) and
// the table of voices, and turns the backend's "voice ended" reports into
// "soundComplete" events on the loop.
//
// Identity: every play gets a fresh voice id. A voice slot is handed out again
// only after the loop has seen its end, and every request from a channel is
// checked against the slot's current id, so an old channel can never stop or
// re-voice the sound that now plays in its former slot.
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "AudioBackend.h"
#include "SoundChannel.h"

namespace rt {

class Sound;
struct SoundData;

class AudioEngine {
public:
    static AudioEngine& instance();

    // Replaces the backend (every voice stops first, without "soundComplete").
    void useBackend(std::unique_ptr<AudioBackend> backend);
    // Opens the audio device through SDL2_mixer on a thread of its own: the
    // device may take long to answer, and the start-up does not wait for it.
    // On failure it logs why and keeps the silent backend.
    void useDevice();
    // Opens a backend on a thread of its own (nullptr with a reason: the
    // silent backend stays). A frame, or a play, takes it in once it is open.
    // Meanwhile nothing waits for it: a play gets its channel at once, which
    // holds its voice at its start position and starts on the backend that
    // comes in (the device, or the silent one if the device is refused), so
    // no sound is lost or cut short.
    using BackendOpener = std::function<std::unique_ptr<AudioBackend>(std::string* error)>;
    void useBackendSoon(BackendOpener open);
    void useSilent();
    AudioBackend& backend() {
        adoptOpened(true);
        return *backend_;
    }
    uint64_t backendSerial() const { return backendSerial_; }

    SoundChannelPtr play(Sound& sound, double startMs, int loops, const SoundTransformPtr& transform);
    void stopAll();
    int activeVoices() const;

    double masterVolume() const { return masterVolume_; }
    double masterPan() const { return masterPan_; }
    void setMaster(double volume, double pan);

private:
    friend class SoundChannel;
    AudioEngine();
    // Voices waiting for a device being opened move to the new backend and
    // go on waiting; the other voices stop.
    void installBackend(std::unique_ptr<AudioBackend> backend);
    // Starts on the backend in place the voices whose plays waited for a
    // device (one that cannot start ends where it stood).
    void startWaitingVoices();
    // Starts the play in `slot` on the backend, its clip prepared for it first.
    bool startVoice(int slot, SoundData& data, const std::string& name);
    // Takes in a backend opened on its thread: when it is open, or (wait)
    // after waiting for it.
    void adoptOpened(bool wait);
    // Waits for a backend being opened and drops it.
    void dropOpening();
    void stopChannel(SoundChannel& channel);
    void revoice(const SoundChannel& channel);
    void voiceEnded(int slot, uint64_t voiceId);
    bool owns(const SoundChannel& channel) const;
    double mixVolume(double volume) const { return volume * masterVolume_; }
    double mixPan(double pan) const;

    struct Voice {
        uint64_t id = 0;
        SoundChannelPtr channel;  // held while it plays, so listeners hear "soundComplete"
        // Set while the play waits for a device being opened: what to start.
        std::shared_ptr<SoundData> waiting;
        std::string waitingName;
    };
    std::unique_ptr<AudioBackend> backend_;
    struct Opened {
        std::unique_ptr<AudioBackend> backend;
        std::string error;
    };
    // The device opens on the Workers queue kOpenQueue (whose job waits for
    // SDL's own opening thread).
    static constexpr const char* kOpenQueue = "sound device";
    std::future<Opened> opening_;
    Opened takeOpened();
    uint64_t backendSerial_ = 0;
    std::vector<Voice> voices_;
    // The id playing in each slot, readable from the audio thread.
    std::unique_ptr<std::atomic<uint64_t>[]> currentIds_;
    uint64_t nextVoiceId_ = 1;
    double masterVolume_ = 1;
    double masterPan_ = 0;
};

}  // namespace rt
