/*
 * Splits each start and end colour into red, green and blue and keeps each channel's start and
 * change in one record per property. Each render recombines start + change × factor into a 32-bit
 * value and writes it to the target property. FilterPlugin calls initColor directly. Each added
 * name joins overwriteProps, and killProps drops records by name.
 */
#include "tween/plugins/HexColorsPlugin.h"

#include <algorithm>

namespace tween {

HexColorsPlugin::HexColorsPlugin() { propName = "hexColors"; }

bool HexColorsPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    // A value that is not an object tweens nothing, but the plug-in is still accepted.
    if (!value.isObject()) return true;
    for (const std::string& p : value.object()->keys())
        initColor(target, p, target->get(p).toUint32(), value.get(p).toUint32());
    return true;
}

void HexColorsPlugin::initColor(const rt::ObjectPtr& target, const std::string& name, uint32_t start, uint32_t end) {
    if (start == end) return;
    // Red is taken with an arithmetic shift of the 32-bit value: a byte above
    // the colour stays with red.
    const double r = static_cast<int32_t>(start) >> 16;
    // Example: start 0xFF0000 gives r 255, g 0, b 0. An end of 0x0000FF gives dr -255 and db 255.
    // At 0.5, both 127.5s truncate to 127, which writes 0x7F007F.
    const double g = (start >> 8) & 0xFF;
    const double b = start & 0xFF;
    _colors.push_back(ColorRecord{target, name, r, (static_cast<int32_t>(end) >> 16) - r, g,
                                  ((end >> 8) & 0xFF) - g, b, (end & 0xFF) - b});
    overwriteProps.push_back(name);
}

void HexColorsPlugin::setChangeFactor(double n) {
    for (size_t i = _colors.size(); i-- > 0;) {
        const ColorRecord& c = _colors[i];
        // 32-bit wrap-around arithmetic, as the channels are not clamped.
        const uint32_t red = static_cast<uint32_t>(rt::toInt32(c.r + n * c.dr));
        const uint32_t green = static_cast<uint32_t>(rt::toInt32(c.g + n * c.dg));
        const uint32_t blue = static_cast<uint32_t>(rt::toInt32(c.b + n * c.db));
        const int32_t color = static_cast<int32_t>((red << 16) | (green << 8) | blue);
        c.target->set(c.name, rt::Value(color));
    }
}

void HexColorsPlugin::killProps(const NameList& lookup) {
    // The records are removed here before the base class handles its own lists.
    std::erase_if(_colors, [&](const ColorRecord& c) { return hasName(lookup, c.name); });
    TweenPlugin::killProps(lookup);
}

}  // namespace tween
