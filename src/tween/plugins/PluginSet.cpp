#include "tween/plugins/PluginSet.h"

#include "tween/plugins/AutoAlphaPlugin.h"
#include "tween/plugins/BezierPlugin.h"
#include "tween/plugins/BezierThroughPlugin.h"
#include "tween/plugins/ShortRotationPlugin.h"

namespace tween {

std::vector<rt::Value> enginePluginClasses() {
    // The full order of the set is: autoAlpha, endArray, frame, removeTint,
    // tint, visible, volume, bevelFilter, bezier, bezierThrough, blurFilter,
    // colorMatrixFilter, colorTransform, dropShadowFilter, frameLabel,
    // glowFilter, hexColors, roundProps, shortRotation. Plug-ins not built yet
    // are missing from the list below; add each in its place when it exists.
    return {
        rt::Value(AutoAlphaPlugin::pluginClass()),
        rt::Value(BezierPlugin::pluginClass()),
        rt::Value(BezierThroughPlugin::pluginClass()),
        rt::Value(ShortRotationPlugin::pluginClass()),
        rt::Value(rt::Object::make()),
    };
}

}  // namespace tween
