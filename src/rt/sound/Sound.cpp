/*
 * Builds Sounds over SoundData that is shared through a table keyed by the address of the bytes.
 * The table holds weak references, so the data lives only as long as some Sound holds it. play
 * hands the sound to the AudioEngine.
 */
#include "Sound.h"

#include <unordered_map>

#include "AudioEngine.h"
#include "rt/core/Trace.h"

namespace rt {

namespace {

// The data of the sounds alive, by the address of their bytes.
std::unordered_map<const void*, std::weak_ptr<SoundData>>& shared() {
    static std::unordered_map<const void*, std::weak_ptr<SoundData>> m;
    return m;
}

}  // namespace

std::shared_ptr<Sound> Sound::fromSharedBytes(SharedBytes bytes, const std::string& name) {
    auto sound = std::make_shared<Sound>();
    sound->name_ = name;
    auto& known = shared();
    // The same bytes are the same range of the same buffer: listed by where
    // they start (no bytes are never listed, so they share nothing).
    auto it = known.find(bytes.data());
    if (it != known.end()) {
        auto data = it->second.lock();
        // An entry at the same address counts only if it has the same buffer and length. Otherwise
        // a new SoundData is made and replaces that entry.
        if (data && data->bytes.buffer() == bytes.buffer() && data->bytes.size() == bytes.size()) {
            sound->data_ = std::move(data);
            return sound;
        }
    }
    // Expired entries are swept only once the table reaches 64, which keeps it from growing with
    // every sound that is made and dropped.
    if (known.size() >= 64)
        for (auto i = known.begin(); i != known.end();) i = i->second.expired() ? known.erase(i) : std::next(i);
    auto data = std::make_shared<SoundData>();
    std::string error;
    // A failed probe still yields data, with no info, so the Sound exists but is not playable.
    data->info = probeAudio(bytes, &error);
    if (!data->info) logError("sound " + name + ": cannot be played: " + error);
    data->bytes = std::move(bytes);
    if (!data->bytes.empty()) known[data->bytes.data()] = data;
    sound->data_ = std::move(data);
    return sound;
}

std::shared_ptr<Sound> Sound::fromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    return fromSharedBytes(SharedBytes(std::move(bytes)), name);
}

SoundChannelPtr Sound::play(double startTime, int loops, const SoundTransformPtr& transform) {
    return AudioEngine::instance().play(*this, startTime, loops, transform);
}

bool Sound::getBuiltin(std::string_view name, Value& out) const {
    if (name == "length") out = length();
    else if (name == "bytesLoaded" || name == "bytesTotal") out = static_cast<double>(data_->bytes.size());
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool Sound::hasBuiltin(std::string_view name) const {
    return name == "length" || name == "bytesLoaded" || name == "bytesTotal" || EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
