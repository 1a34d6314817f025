/*
 * Runs one-shot effects described by a JEffectDeploy record. initEffect checks the record, places
 * the clip in its container and puts the control in a file-wide set, which keeps it alive after
 * the caller lets go. It then wires one end callback to three triggers: the clip leaving the
 * stage, and either the clip's last frame or the end of the fade. deleteMe is reached through that
 * callback. It unhooks the triggers, takes the clip out of its container, calls onComplete and
 * clears the record.
 */
#include "game/effect/JEffectControl.h"

#include <cstring>
#include <unordered_set>

#include "rt/core/Errors.h"
#include "rt/core/Event.h"
#include "rt/display/MovieClip.h"
#include "rt/system/ResetStatic.h"
#include "tween/ExtendedTween.h"

namespace marbek {

namespace {

// The effects now running.
std::unordered_set<std::shared_ptr<JEffectControl>>& running() {
    // The set holds strong references, and an entry leaves it only in deleteMe or on a reset.
    static std::unordered_set<std::shared_ptr<JEffectControl>> set;
    return set;
}

// A fresh start of the system forgets the effects that were running.
const rt::ResetStatic resetsRunning{[] { running().clear(); }};

}  // namespace

// All checks run before anything changes, so a refused record leaves no clip in the container and
// no entry in the set.
void JEffectControl::initEffect(const std::shared_ptr<JEffectDeploy>& t_effectDeploy) {
    auto& d = t_effectDeploy;
    if (!d || !d->model || !d->ctn) throw rt::ArgumentError("An effect needs its clip and its container", 2007);
    if (d->showType != JEffectDeploy::SHOW_TYPE_ALPHA && d->showType != JEffectDeploy::SHOW_TYPE_PLAY)
        throw rt::ArgumentError("Unknown effect show type " + std::to_string(d->showType), 2008);
    // Fading works on any sprite; playing needs the MovieClip found here.
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(d->model);
    if (d->showType == JEffectDeploy::SHOW_TYPE_PLAY && !clip)
        throw rt::ArgumentError("A played effect needs a clip with a timeline", 2007);
    _effectDeploy = d;
    auto model = d->model;
    // A record without a point puts the clip at 0,0.
    model->setX(d->point ? d->point->x : 0);
    model->setY(d->point ? d->point->y : 0);
    d->ctn->addChild(model);
    // shared_from_this needs the control to be owned by a shared_ptr already, as the caller's
    // make_shared provides.
    auto self = std::static_pointer_cast<JEffectControl>(shared_from_this());
    running().insert(self);
    // Weak, because the clip and the tween keep this callback: a strong capture would let the clip
    // keep its own control alive.
    std::weak_ptr<JEffectControl> weak = self;
    auto end = rt::fn([weak] {
        if (auto control = weak.lock()) control->deleteMe();
    });
    // Kept so deleteMe can remove this exact listener.
    _end = end;
    model->addEventListener(rt::Event::REMOVED_FROM_STAGE, end);
    if (d->showType == JEffectDeploy::SHOW_TYPE_PLAY) {
        clip->addFrameScript(clip->totalFrames() - 1, end);
        clip->play();
    } else {
        // The path holds only the current position, so the tween fades alpha to 0 over
        // FADE_SECONDS without moving the clip.
        auto path = rt::Array::make({rt::Value(rt::Object::make({{"x", model->x()}, {"y", model->y()}}))});
        tween::ExtendedTween::to(rt::Value(model), FADE_SECONDS,
                                 rt::Value(rt::Object::make({{"bezier", path}, {"alpha", 0}, {"onComplete", end}})));
    }
    if (d->effName == JEffectDeploy::EFFECT_PHOTO) {
        model->setWidth(PHOTO_WIDTH);
        model->setHeight(PHOTO_HEIGHT);
    }
}

void JEffectControl::deleteMe() {
    auto d = _effectDeploy;
    // The record is cleared first, so a second call, including one made while this call runs,
    // returns here.
    if (!d) return;
    _effectDeploy = nullptr;
    // This local keeps the control alive through the rest of the method, although erasing it from
    // the set may drop its last other reference.
    auto self = std::static_pointer_cast<JEffectControl>(shared_from_this());
    running().erase(self);
    if (d->model && _end) d->model->removeEventListener(rt::Event::REMOVED_FROM_STAGE, _end);
    _end = nullptr;
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(d->model)) {
        clip->stop();
        // The last-frame script is cleared so that replaying the clip cannot end the effect again.
        clip->addFrameScript(clip->totalFrames() - 1, nullptr);
    }
    if (d->model)
        if (auto parent = d->model->parent()) parent->removeChild(d->model);
    // onComplete runs once the clip is out of its container; the record then drops every reference
    // it held.
    if (d->onComplete) d->onComplete->call();
    d->ctn = nullptr;
    d->effName.clear();
    d->model = nullptr;
    d->point = nullptr;
    d->onComplete = nullptr;
}

}  // namespace marbek
