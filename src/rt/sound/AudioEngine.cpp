/*
 * Plays sounds through a swappable AudioBackend with a table of voices, each slot holding the
 * channel and the id of the play on it. The engine starts on a silent backend. A frame hook polls
 * the backend and adopts a device that a worker opened, and a loop reset brings back silence.
 * Plays made while a device is still opening are parked as waiting voices, and start once the
 * device arrives or is refused. End reports may come from an audio thread. They read the slot's id
 * from the atomic currentIds_ and are posted to the loop, where voiceEnded() ignores any that no
 * longer match.
 */
#include "AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "SdlAudioBackend.h"
#include "SilentAudioBackend.h"
#include "Sound.h"
#include "rt/core/Milestones.h"
#include "rt/core/Trace.h"
#include "rt/system/Loop.h"
#include "rt/system/Workers.h"

namespace rt {

namespace {
// Every backend made here, the device included, gets this many voices; a 33rd play at once gets no
// slot.
constexpr int kVoices = 32;
}

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() {
    installBackend(std::make_unique<SilentAudioBackend>(kVoices));
    Loop& loop = Loop::instance();
    // This hook stays across loop resets. Adopting before the poll means a device that finished
    // opening between frames is polled in the same frame.
    loop.addFrameHook(FramePhase::Poll, [] {
        AudioEngine& e = AudioEngine::instance();
        e.adoptOpened(false);
        e.backend_->poll(Loop::instance().now());
    }, /*survivesReset=*/true);
    // A fresh test starts with a fresh, silent mixer at full volume.
    loop.addResetHandler([] {
        AudioEngine& e = AudioEngine::instance();
        e.dropOpening();
        // Plays that waited for the dropped device end with the rest.
        for (Voice& v : e.voices_) v.waiting.reset();
        e.installBackend(std::make_unique<SilentAudioBackend>(kVoices));
        e.masterVolume_ = 1;
        e.masterPan_ = 0;
    });
}

void AudioEngine::installBackend(std::unique_ptr<AudioBackend> backend) {
    std::vector<Voice> waiting;
    // Waiting voices move to the new backend. Voices that are playing are stopped on the old one,
    // and keep the position they reached. On the first install the table is empty, so the null
    // backend_ is never used.
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].waiting) {
            waiting.push_back(std::move(voices_[i]));
        } else if (voices_[i].channel) {
            backend_->stop(static_cast<int>(i));
            voices_[i].channel->endPosition_ = voices_[i].channel->positionAt(Loop::instance().now());
            voices_[i].channel->playing_ = false;
        }
    }
    // The old device (and its audio thread) is gone before the id table changes.
    backend_.reset();
    // The old backend, and any audio thread calling the listener, is gone before voices_ and
    // currentIds_ are reallocated.
    voices_.assign(static_cast<size_t>(backend->voiceCount()), Voice{});
    currentIds_ = std::make_unique<std::atomic<uint64_t>[]>(voices_.size());
    for (size_t i = 0; i < voices_.size(); ++i) currentIds_[i] = 0;
    // Waiting voices are packed into the lowest slots: ones at slots 3 and 17 move to 0 and 1, and
    // their channels learn their new slots. Any beyond the new voice count are dropped.
    waiting.resize(std::min(waiting.size(), voices_.size()));
    for (size_t i = 0; i < waiting.size(); ++i) {
        waiting[i].channel->slot_ = static_cast<int>(i);
        currentIds_[i] = waiting[i].id;
        voices_[i] = std::move(waiting[i]);
    }
    backend->setEndListener([](int slot) {
        // Maybe on the audio thread: note which play ended and let the loop decide.
        AudioEngine& e = AudioEngine::instance();
        if (slot < 0 || static_cast<size_t>(slot) >= e.voices_.size()) return;
        // The id is read when the end is reported. If the slot has been given to another play
        // before the loop runs the post, the ids differ and voiceEnded() ignores the report.
        uint64_t id = e.currentIds_[static_cast<size_t>(slot)].load();
        Loop::instance().post([slot, id] { AudioEngine::instance().voiceEnded(slot, id); });
    });
    backend_ = std::move(backend);
    // A new serial makes every sound prepare its clip again for this backend on its next start.
    ++backendSerial_;
}

void AudioEngine::startWaitingVoices() {
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.waiting) continue;
        // The waiting data is taken out before the start, so the slot is no longer waiting
        // whatever the outcome.
        const auto data = std::move(v.waiting);
        const std::string name = std::move(v.waitingName);
        v.waiting.reset();
        if (startVoice(static_cast<int>(i), *data, name)) continue;
        // A play that cannot start ends at its start position and frees its slot.
        v.channel->endPosition_ = v.channel->startMs_;
        v.channel->playing_ = false;
        v.channel.reset();
        v.id = 0;
        currentIds_[i] = 0;
    }
}

bool AudioEngine::startVoice(int slot, SoundData& data, const std::string& name) {
    // A clip is prepared at most once per backend. A refusal is logged once, and the clip stays
    // null until the backend changes.
    if (data.clipBackend != backendSerial_) {
        std::string error;
        data.clip = backend_->prepare(data.bytes, *data.info, &error);
        // Bytes in a library file that was cut short since it was read are
        // zeros past its new end: the sound is refused, said once.
        if (data.clip && !data.bytes.intact()) {
            data.clip = nullptr;
            error = data.bytes.buffer()->cutShortText();
        }
        data.clipBackend = backendSerial_;
        if (!data.clip) logError("sound " + name + ": " + error);
    }
    if (!data.clip) return false;
    SoundChannel& channel = *voices_[static_cast<size_t>(slot)].channel;
    // The loop's time is recorded when the backend is asked to start, not when play() was called.
    channel.startedAt_ = Loop::instance().now();
    return backend_->start(slot, data.clip, channel.startMs_, channel.plays_, mixVolume(channel.volume_),
                           mixPan(channel.pan_));
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    dropOpening();
    installBackend(std::move(backend));
    startWaitingVoices();
}

void AudioEngine::useBackendSoon(BackendOpener open) {
    dropOpening();
    // Let go of any previous device before the new one opens.
    installBackend(std::make_unique<SilentAudioBackend>(kVoices));
    Workers::instance().define({kOpenQueue, 1, Workers::AtStop::RunWaiting});
    auto opened = std::make_shared<std::promise<Opened>>();
    opening_ = opened->get_future();
    // Refused once the program is ending: the broken promise reads as a refusal.
    Workers::instance().run(kOpenQueue, "sound device", [open = std::move(open), opened] {
        Opened o;
        o.backend = open(&o.error);
        opened->set_value(std::move(o));
        return Workers::Answer();
    });
}

AudioEngine::Opened AudioEngine::takeOpened() {
    try {
        // get() blocks until the worker answers and leaves opening_ invalid, so each opening is
        // taken once.
        return opening_.get();
    } catch (const std::future_error&) {
        return Opened{nullptr, "the device was not opened, the program is ending"};
    }
}

void AudioEngine::adoptOpened(bool wait) {
    if (!opening_.valid()) return;
    // Without waiting, a device that is still opening is left for a later frame.
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened o = takeOpened();
    if (!o.backend) {
        // On a refusal the silent backend stays, and the waiting voices start on it.
        logError("sound: " + o.error + "; playing silently");
        if (milestonesRecorded()) markMilestone("sound device refused");
        startWaitingVoices();
        return;
    }
    installBackend(std::move(o.backend));
    startWaitingVoices();
    if (milestonesRecorded()) markMilestone("sound device open");
}

void AudioEngine::dropOpening() {
    // This may block until an opening in progress finishes; the device it yields is discarded.
    if (opening_.valid()) takeOpened();
}

void AudioEngine::useDevice() {
    useBackendSoon([](std::string* error) -> std::unique_ptr<AudioBackend> {
        return SdlAudioBackend::openOnSdlThread(kVoices, error);
    });
}

void AudioEngine::useSilent() {
    dropOpening();
    installBackend(std::make_unique<SilentAudioBackend>(kVoices));
    startWaitingVoices();
}

// Example: a pan of 0.8 with a master pan of 0.5 gives 1.0.
double AudioEngine::mixPan(double pan) const { return std::clamp(pan + masterPan_, -1.0, 1.0); }

SoundChannelPtr AudioEngine::play(Sound& sound, double startMs, int loops, const SoundTransformPtr& transform) {
    // A device that has just opened takes this play, instead of it waiting.
    adoptOpened(false);
    SoundData& data = *sound.data_;
    if (!data.info) return nullptr;

    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.channel; });
    if (free == voices_.end()) return nullptr;
    const int slot = static_cast<int>(free - voices_.begin());

    const double length = data.info->lengthMs;
    // A NaN or infinite start becomes 0, then the start is held to 0..length: 5000 on a 3000 ms
    // sound starts at 3000.
    startMs = std::clamp(std::isfinite(startMs) ? startMs : 0.0, 0.0, length);
    // Loops of 0 or less still play once.
    const int plays = std::max(1, loops);
    const double volume = transform ? transform->volume : 1.0;
    const double pan = transform ? transform->pan : 0.0;

    const uint64_t id = nextVoiceId_++;
    // Until it starts, the channel stands at its start position.
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Private{}, id, slot, startMs, length, plays,
                                                  SoundChannel::kNotStarted, volume, pan);
    free->id = id;
    free->channel = channel;
    // The id is set before any start, so an end report for this play matches.
    currentIds_[static_cast<size_t>(slot)] = id;
    if (opening_.valid()) {
        // While a device opens, the channel is returned though nothing plays yet;
        // startWaitingVoices() starts it later.
        free->waiting = sound.data_;
        free->waitingName = sound.name_;
        return channel;
    }
    if (!startVoice(slot, data, sound.name_)) {
        // On refusal the slot is released as if play() had never been called.
        currentIds_[static_cast<size_t>(slot)] = 0;
        free->id = 0;
        free->channel.reset();
        return nullptr;
    }
    return channel;
}

bool AudioEngine::owns(const SoundChannel& channel) const {
    if (channel.slot_ < 0 || static_cast<size_t>(channel.slot_) >= voices_.size()) return false;
    const Voice& v = voices_[static_cast<size_t>(channel.slot_)];
    // After its play ended and the slot went to another play, a channel no longer owns the slot,
    // so stop or revoice on it does nothing.
    return v.channel && v.id == channel.voiceId_;
}

void AudioEngine::stopChannel(SoundChannel& channel) {
    if (!owns(channel)) return;
    Voice& v = voices_[static_cast<size_t>(channel.slot_)];
    // Clear the slot's id first: an end report the halt may trigger then names
    // no play and is ignored.
    currentIds_[static_cast<size_t>(channel.slot_)] = 0;
    backend_->stop(channel.slot_);
    // Resetting the slot also drops the engine's reference to the channel.
    v = Voice{};
}

void AudioEngine::revoice(const SoundChannel& channel) {
    if (owns(channel)) backend_->setVolume(channel.slot_, mixVolume(channel.volume_), mixPan(channel.pan_));
}

void AudioEngine::voiceEnded(int slot, uint64_t voiceId) {
    if (slot < 0 || static_cast<size_t>(slot) >= voices_.size()) return;
    Voice& v = voices_[static_cast<size_t>(slot)];
    if (!v.channel || v.id != voiceId) return;  // stopped, or a report about an older play
    // The local reference keeps the channel alive through the dispatch. The slot is freed first,
    // so a listener can start a new play at once.
    SoundChannelPtr channel = std::move(v.channel);
    v.id = 0;
    currentIds_[static_cast<size_t>(slot)] = 0;
    channel->playing_ = false;
    channel->endPosition_ = channel->lengthMs_;
    channel->dispatchEvent(Event::SOUND_COMPLETE);
}

void AudioEngine::stopAll() {
    for (Voice& v : voices_)
        if (v.channel) v.channel->stop();
}

int AudioEngine::activeVoices() const {
    // Slots with a waiting play count as active too.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return bool(v.channel); }));
}

void AudioEngine::setMaster(double volume, double pan) {
    // Master volume has a floor of 0 but no upper limit, while pan is held to -1..1. The new mix
    // is applied to every occupied slot.
    masterVolume_ = std::max(0.0, volume);
    masterPan_ = std::clamp(pan, -1.0, 1.0);
    for (const Voice& v : voices_)
        if (v.channel) revoice(*v.channel);
}

}  // namespace rt
