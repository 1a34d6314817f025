#pragma once
// The plug-ins the engine activates when the extended tween class is set up.
// Declared here, below the plug-ins, and defined beside them (plugins/PluginSet.cpp),
// so that the engine never includes a plug-in.
#include <vector>

#include "rt/core/Value.h"

namespace tween {

// The plug-in classes in activation order, ending with an empty plain object
// (which activation skips).
std::vector<rt::Value> enginePluginClasses();

}  // namespace tween
