#pragma once
// What the sound engine needs of an audio output: prepared clips and a fixed
// number of voices it starts, stops and re-voices by slot. The engine keeps
// all bookkeeping (which slot belongs to which channel); a backend only plays.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "AudioProbe.h"

namespace rt {

class AudioBackend {
public:
    // Audio made ready for play (decoded, or just described for the silent backend).
    struct Clip {
        virtual ~Clip() = default;
        AudioInfo info;
    };

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual int voiceCount() const = 0;

    // `bytes` may lie in a mapped file: the engine asks whether the file is
    // still whole after this has read them.
    virtual std::shared_ptr<Clip> prepare(std::span<const uint8_t> bytes, const AudioInfo& info, std::string* error) = 0;
    // Starts `clip` on voice `slot` from `startMs`, played `plays` times in all
    // (each repeat from startMs). False when the output refuses.
    virtual bool start(int slot, const std::shared_ptr<Clip>& clip, double startMs, int plays, double volume, double pan) = 0;
    virtual void stop(int slot) = 0;
    virtual void setVolume(int slot, double volume, double pan) = 0;

    // The engine's listener for voices that played to their end. A backend may
    // call it from its own audio thread; the engine copes with that.
    void setEndListener(std::function<void(int slot)> listener) { onEnded_ = std::move(listener); }
    // Called once a frame on the loop with the loop's time.
    virtual void poll(double nowMs) {}

protected:
    void reportEnded(int slot) {
        if (onEnded_) onEnded_(slot);
    }

private:
    std::function<void(int)> onEnded_;
};

}  // namespace rt
