/*
 * Wraps audio bytes as a Sound that the AudioEngine plays, and answers the properties length,
 * bytesLoaded and bytesTotal.
 */
#include "Sound.h"

#include "AudioEngine.h"
#include "rt/core/Trace.h"

namespace rt {

std::shared_ptr<Sound> Sound::fromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    auto sound = std::make_shared<Sound>();
    sound->name_ = name;
    std::string error;
    sound->info_ = probeAudio(bytes, &error);
    // A sound that fails probeAudio is still returned after logging, with no bytes kept, so
    // bytesLoaded and bytesTotal report 0.
    if (!sound->info_) logError("sound " + name + ": cannot be played: " + error);
    else sound->bytes_ = std::move(bytes);
    return sound;
}

SoundChannelPtr Sound::play(double startTime, int loops, const SoundTransformPtr& transform) {
    return AudioEngine::instance().play(*this, startTime, loops, transform);
}

bool Sound::getBuiltin(std::string_view name, Value& out) const {
    if (name == "length") out = length();
    else if (name == "bytesLoaded" || name == "bytesTotal") out = static_cast<double>(bytes_.size());
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

// Must name the same properties that getBuiltin answers.
bool Sound::hasBuiltin(std::string_view name) const {
    return name == "length" || name == "bytesLoaded" || name == "bytesTotal" || EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
