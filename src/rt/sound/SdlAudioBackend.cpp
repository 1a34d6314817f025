/*
 * Plays clips on the audio device through SDL2_mixer. open starts the audio subsystem, opens the
 * mixer and registers channelFinished, which reaches the one open backend through g_open;
 * openOnSdlThread runs open on an SDL thread and waits for it. prepare decodes the bytes into a
 * Mix_Chunk held by a DecodedClip. start plays that chunk on the mixer channel numbered by the
 * slot and keeps the clip and any offset chunk in playing_ until stop or the next start replaces
 * them. The destructor undoes open in reverse order.
 */
#include "SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "rt/core/Trace.h"
#include "rt/system/Workers.h"

namespace rt {

namespace {

// SDL_mixer's end-of-channel callback takes no user pointer; there is one
// device, so one open backend.
std::atomic<SdlAudioBackend*> g_open{nullptr};

struct DecodedClip : AudioBackend::Clip {
    Mix_Chunk* chunk = nullptr;
    ~DecodedClip() override {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

}  // namespace

SdlAudioBackend::SdlAudioBackend(int voices) : voices_(voices), playing_(static_cast<size_t>(voices)) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(int voices, std::string* error) {
    // A second backend would also claim SDL_mixer's single end-of-channel callback, so only one
    // may be open at a time.
    if (g_open.load()) {
        if (error) *error = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(voices));
    Mix_AllocateChannels(voices);
    Uint16 format = 0;
    int channels = 0;
    // The device may grant a different rate or format than the one asked for. frameBytes_ is the
    // number of bytes per sample frame (4 for 16-bit stereo), and start uses it with frequency_ to
    // turn milliseconds into a byte offset.
    Mix_QuerySpec(&backend->frequency_, &format, &channels);
    backend->frameBytes_ = std::max(1, (SDL_AUDIO_BITSIZE(format) / 8) * channels);
    // g_open is set before the callback is registered, so any report the callback makes finds this
    // backend.
    g_open = backend.get();
    Mix_ChannelFinished(&SdlAudioBackend::channelFinished);
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::openOnSdlThread(int voices, std::string* error) {
    // Shared with SDL's thread, which may outlive this call: when the program
    // ends first, the thread is left to finish alone, and closes what it
    // opened if it ever returns.
    struct Opening {
        int voices;
        std::mutex mutex;
        bool done = false, abandoned = false;
        std::string error;
        std::unique_ptr<SdlAudioBackend> backend;
    };
    if (Workers::instance().stopping()) {
        if (error) *error = "the program is ending";
        return nullptr;
    }
    auto opening = std::make_shared<Opening>();
    opening->voices = voices;
    // The thread gets its own heap-held reference and frees it itself, so Opening outlives this
    // call when the wait is cut short.
    auto* held = new std::shared_ptr<Opening>(opening);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
            std::unique_ptr<std::shared_ptr<Opening>> mine(static_cast<std::shared_ptr<Opening>*>(data));
            Opening& o = **mine;
            std::string error;
            auto backend = open(o.voices, &error);
            {
                std::lock_guard<std::mutex> lock(o.mutex);
                // When the open is abandoned, the local backend is destroyed on return, which
                // closes the device on this thread.
                if (o.abandoned) return 0;  // the backend closes here, on this thread
                o.backend = std::move(backend);
                o.error = std::move(error);
                o.done = true;
            }
            Workers::instance().wakeWaiting();
            return 0;
        },
        "sound device", held);
    // Without a thread, open runs on the calling thread instead.
    if (!thread) {
        delete held;
        return open(voices, error);
    }
    // A device that takes long to answer (a sound server that hangs) must not
    // keep the program from ending: the stop of the workers cuts the wait.
    const bool opened = Workers::instance().waitUnlessStopping([&] {
        std::lock_guard<std::mutex> lock(opening->mutex);
        return opening->done;
    });
    if (!opened) {
        std::lock_guard<std::mutex> lock(opening->mutex);
        // The thread may have finished just as the wait was cut; in that case its result is still
        // taken below.
        if (!opening->done) {
            opening->abandoned = true;
            SDL_DetachThread(thread);
            if (error) *error = "the program ended before the audio device answered";
            return nullptr;
        }
    }
    SDL_WaitThread(thread, nullptr);
    if (!opening->backend && error) *error = opening->error;
    return std::move(opening->backend);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The callback and g_open are cleared before the halt, so the halt reports no ends to an
    // object being destroyed. playing_ is cleared only after the halt, once the mixer no longer
    // reads those chunks.
    Mix_ChannelFinished(nullptr);
    g_open = nullptr;
    Mix_HaltChannel(-1);
    playing_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::channelFinished(int channel) {
    // Runs on the audio thread (or inside Mix_HaltChannel): only report.
    if (SdlAudioBackend* self = g_open.load()) self->reportEnded(channel);
}

std::shared_ptr<AudioBackend::Clip> SdlAudioBackend::prepare(std::span<const uint8_t> bytes, const AudioInfo& info,
                                                             std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_mixer close rw after loading.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        if (error) *error = std::string("cannot decode the sound: ") + Mix_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<DecodedClip>();
    clip->chunk = chunk;
    clip->info = info;
    return clip;
}

bool SdlAudioBackend::start(int slot, const std::shared_ptr<Clip>& clip, double startMs, int plays, double volume,
                            double pan) {
    auto decoded = std::dynamic_pointer_cast<DecodedClip>(clip);
    if (!decoded || slot < 0 || slot >= voices_) return false;
    Playing& p = playing_[static_cast<size_t>(slot)];
    Mix_Chunk* chunk = decoded->chunk;
    std::unique_ptr<Mix_Chunk> offset;
    if (startMs > 0) {
        // A chunk that looks into the decoded samples from the start time on,
        // so that every repeat starts there too.
        Uint32 skip = static_cast<Uint32>(std::llround(startMs * frequency_ / 1000.0)) * static_cast<Uint32>(frameBytes_);
        skip = std::min(skip, chunk->alen);
        offset = std::make_unique<Mix_Chunk>();
        // allocated 0 keeps SDL_mixer from freeing abuf, which belongs to the decoded chunk that
        // p.clip keeps alive.
        offset->allocated = 0;
        offset->abuf = chunk->abuf + skip;
        offset->alen = chunk->alen - skip;
        offset->volume = chunk->volume;
        chunk = offset.get();
    }
    // Set before the play so that the first samples are mixed at the requested level.
    setVolume(slot, volume, pan);
    // The mixer's loop count is the number of repeats after the first play, so plays of 1 gives 0.
    if (Mix_PlayChannel(slot, chunk, plays - 1) < 0) {
        logError(std::string("sound: cannot play: ") + Mix_GetError());
        return false;
    }
    // Stored only on success. On failure the offset chunk is freed here and is never handed to the
    // mixer.
    p.clip = clip;
    p.offsetChunk = std::move(offset);
    return true;
}

void SdlAudioBackend::stop(int slot) {
    if (slot < 0 || slot >= voices_) return;
    Mix_HaltChannel(slot);
    // The mixer no longer reads the chunk once halted.
    playing_[static_cast<size_t>(slot)] = Playing{};
}

void SdlAudioBackend::setVolume(int slot, double volume, double pan) {
    if (slot < 0 || slot >= voices_) return;
    Mix_Volume(slot, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
    pan = std::clamp(pan, -1.0, 1.0);
    // The side the pan leans to gets full volume and the other side gets less: pan 0.5 gives left
    // 128 and right 255, and pan -1 gives left 255 and right 0.
    Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
    Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
    Mix_SetPanning(slot, left, right);
}

}  // namespace rt
