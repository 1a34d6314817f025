/*
 * Tints display objects by tweening the fields of their colour transform. onInitTween builds the
 * end transform from the colour and copies the start's alpha into it. init then records one
 * elementary tween per field that differs, and setChangeFactor writes start plus change times the
 * factor for each. fieldOf turns a field name into a member pointer, so every step works from the
 * same names in _props.
 */
#include "tween/plugins/TintPlugin.h"

#include "rt/display/DisplayObject.h"
#include "tween/Tween.h"

namespace tween {

namespace {

// Returns null for any name that is not one of the eight fields.
double rt::ColorTransformData::*fieldOf(std::string_view name) {
    using D = rt::ColorTransformData;
    if (name == "redMultiplier") return &D::redMultiplier;
    if (name == "greenMultiplier") return &D::greenMultiplier;
    if (name == "blueMultiplier") return &D::blueMultiplier;
    if (name == "alphaMultiplier") return &D::alphaMultiplier;
    if (name == "redOffset") return &D::redOffset;
    if (name == "greenOffset") return &D::greenOffset;
    if (name == "blueOffset") return &D::blueOffset;
    if (name == "alphaOffset") return &D::alphaOffset;
    return nullptr;
}

}  // namespace

TintPlugin::TintPlugin() {
    propName = "tint";
    overwriteProps = {"tint"};
}

bool TintPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) {
    auto object = std::dynamic_pointer_cast<rt::DisplayObject>(target);
    if (!object) return false;
    rt::ColorTransform end;
    // With removeTint true in the tween's vars, or a null value, end stays as constructed, so the
    // tween leads back to that transform.
    if (!value.isNullish() && !tween.vars->get("removeTint").looseEquals(rt::Value(true)))
        end.setColor(value.toUint32());
    // The transform is kept so that each render can read the object's current colour transform and
    // assign the result back.
    _transform = object->transform();
    rt::ColorTransformPtr start = _transform->colorTransform();
    // A tint never changes transparency.
    end.value.alphaMultiplier = start->value.alphaMultiplier;
    end.value.alphaOffset = start->value.alphaOffset;
    init(start, end);
    return true;
}

void TintPlugin::init(const rt::ColorTransformPtr& start, const rt::ColorTransform& end) {
    for (size_t i = _props.size(); i-- > 0;) {
        // fieldOf knows every name in _props, so field is never null here.
        const auto field = fieldOf(_props[i]);
        const double from = start->value.*field;
        const double to = end.value.*field;
        // An unchanged field gets no tween: a tint from red to the same red adds none.
        if (from != to)
            _tweens.push_back(
                std::make_shared<PropTween>(start, std::string(_props[i]), from, to - from, "tint", false, nullptr, 0));
    }
}

void TintPlugin::setChangeFactor(double n) {
    if (_transform) {
        // The object's colour transform as it is now (another tween may move
        // its alpha), with our fields written in, assigned back.
        rt::ColorTransformData ct = _transform->target()->colorTransform();
        for (size_t i = _tweens.size(); i-- > 0;) {
            const PropTween& pt = *_tweens[i];
            // Example: redOffset starting at 0 with a change of 255 is written as 127.5 at factor
            // 0.5.
            if (const auto field = fieldOf(pt.property)) ct.*field = pt.start + pt.change * n;
        }
        _transform->target()->setColorTransform(ct);
        return;
    }
    // A bare colour transform (see ColorTransformPlugin) is written in place.
    for (size_t i = _tweens.size(); i-- > 0;) {
        const PropTween& pt = *_tweens[i];
        pt.target->set(pt.property, rt::Value(pt.start + pt.change * n));
    }
}

}  // namespace tween
