#pragma once
// The background scenes behind the model, one per frame of the background
// clip. The model stands on the floor line near y = 845.
#include <string>

#include "paint/Canvas.h"

namespace artgen {

inline constexpr int kSceneCount = 8;
// Scene 1..kSceneCount at the given size (the design frame is 640 x 960).
Surface paintScene(int index, int w, int h);
const char* sceneName(int index);

}  // namespace artgen
