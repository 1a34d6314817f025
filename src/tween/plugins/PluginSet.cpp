/*
 * Lists the plug-in classes the engine registers, each wrapped in a Value holding the class's
 * PluginClass pointer.
 */
#include "tween/PluginSet.h"

#include "tween/plugins/AutoAlphaPlugin.h"
#include "tween/plugins/BevelFilterPlugin.h"
#include "tween/plugins/BezierPlugin.h"
#include "tween/plugins/BezierThroughPlugin.h"
#include "tween/plugins/BlurFilterPlugin.h"
#include "tween/plugins/ColorMatrixFilterPlugin.h"
#include "tween/plugins/ColorTransformPlugin.h"
#include "tween/plugins/DropShadowFilterPlugin.h"
#include "tween/plugins/EndArrayPlugin.h"
#include "tween/plugins/FrameLabelPlugin.h"
#include "tween/plugins/FramePlugin.h"
#include "tween/plugins/GlowFilterPlugin.h"
#include "tween/plugins/HexColorsPlugin.h"
#include "tween/plugins/RemoveTintPlugin.h"
#include "tween/plugins/RoundPropsPlugin.h"
#include "tween/plugins/ShortRotationPlugin.h"
#include "tween/plugins/TintPlugin.h"
#include "tween/plugins/VisiblePlugin.h"
#include "tween/plugins/VolumePlugin.h"

namespace tween {

// A new vector is built on each call. It holds 19 plug-in classes, with the seven simple ones
// (AutoAlpha to Volume) first and then the other twelve in alphabetical order. The last entry is a
// newly made plain object, not a plug-in class. Frame comes before FrameLabel; FramePlugin also
// lists "frameLabel" among its overwrite properties.
std::vector<rt::Value> enginePluginClasses() {
    return {
        rt::Value(AutoAlphaPlugin::pluginClass()),
        rt::Value(EndArrayPlugin::pluginClass()),
        rt::Value(FramePlugin::pluginClass()),
        rt::Value(RemoveTintPlugin::pluginClass()),
        rt::Value(TintPlugin::pluginClass()),
        rt::Value(VisiblePlugin::pluginClass()),
        rt::Value(VolumePlugin::pluginClass()),
        rt::Value(BevelFilterPlugin::pluginClass()),
        rt::Value(BezierPlugin::pluginClass()),
        rt::Value(BezierThroughPlugin::pluginClass()),
        rt::Value(BlurFilterPlugin::pluginClass()),
        rt::Value(ColorMatrixFilterPlugin::pluginClass()),
        rt::Value(ColorTransformPlugin::pluginClass()),
        rt::Value(DropShadowFilterPlugin::pluginClass()),
        rt::Value(FrameLabelPlugin::pluginClass()),
        rt::Value(GlowFilterPlugin::pluginClass()),
        rt::Value(HexColorsPlugin::pluginClass()),
        rt::Value(RoundPropsPlugin::pluginClass()),
        rt::Value(ShortRotationPlugin::pluginClass()),
        rt::Value(rt::Object::make()),
    };
}

}  // namespace tween
