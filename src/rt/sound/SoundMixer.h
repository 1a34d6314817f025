#pragma once
// The global mixer controls: a volume and pan over every channel, and stopAll.
#include "SoundTransform.h"

namespace rt {

class SoundMixer {
public:
    static void stopAll();
    static SoundTransformPtr soundTransform();  // a copy
    static void setSoundTransform(const SoundTransformPtr& t);
};

}  // namespace rt
