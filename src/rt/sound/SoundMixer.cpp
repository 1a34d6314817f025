/*
 * Forwards the global mixer controls to the audio engine's master volume and pan; a null transform
 * resets them to volume 1 and pan 0.
 */
#include "SoundMixer.h"

#include "AudioEngine.h"

namespace rt {

void SoundMixer::stopAll() { AudioEngine::instance().stopAll(); }

SoundTransformPtr SoundMixer::soundTransform() {
    AudioEngine& e = AudioEngine::instance();
    return SoundTransform::make(e.masterVolume(), e.masterPan());
}

void SoundMixer::setSoundTransform(const SoundTransformPtr& t) {
    AudioEngine::instance().setMaster(t ? t->volume : 1.0, t ? t->pan : 0.0);
}

}  // namespace rt
