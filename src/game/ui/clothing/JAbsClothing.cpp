/*
 * Runs a wardrobe panel's life on the UI layer. iniClothing builds the panel clip, masks it with a
 * second copy and adds an empty content sprite. It then places the panel at the design width and
 * tweens it left by its own width. moveComplete, run when the slide ends, subscribes to press on
 * the content and to press and release on the stage, and joins the update list. A press on the
 * content starts a drag, updateFrame moves the content after the pointer and a release hands it to
 * DragScroll. A press outside the panel calls the owner's remove function once, while moveDispose
 * and deleteMe slide the panel out and remove it.
 */
#include "game/ui/clothing/JAbsClothing.h"

#include <cmath>

#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/system/ClassRegistry.h"
#include "tween/ExtendedTween.h"

namespace marbek {

namespace {

std::shared_ptr<rt::Sprite> newPanelClip(JLoadControl& load) {
    auto cls = load.getClassByName(JAbsClothing::PANEL_LIBRARY, JAbsClothing::PANEL_NAME).as<rt::Class>();
    auto clip = cls ? cls->construct().as<rt::Sprite>() : nullptr;
    // A symbol the library lacks, or one that does not build a Sprite, throws instead of returning
    // null.
    if (!clip) throw rt::TypeError(std::string(JAbsClothing::PANEL_NAME) + " is not a clip", 1034);
    return clip;
}

rt::Value pathThrough(double x, double y) {
    // A bezier path with one point, so the tween runs straight to that point.
    return rt::Value(rt::Array::make({rt::Value(rt::Object::make({{"x", x}, {"y", y}}))}));
}

}  // namespace

void JAbsClothing::iniClothing(const rt::FunctionPtr& t_removeFun) {
    auto load = _crtl->LoadControl();
    _model = newPanelClip(*load);
    _ctn = rt::Sprite::make();
    _removeFun = t_removeFun;
    // A second panel clip clips the content to the panel's shape.
    auto mask = newPanelClip(*load);
    _model->addChild(mask);
    _model->setMask(mask);
    _model->addChild(_ctn);
    _crtl->CtnControl()->uiLayer()->addChild(_model);
    _model->setX(JCtnControl::DESIGN_WIDTH);
    _model->setY(0);
    // The slide ends with the panel's right edge on the design width, since x drops by the panel's
    // width.
    tween::ExtendedTween::to(rt::Value(_model), SLIDE_SECONDS,
                             rt::Value(rt::Object::make({{"bezierThrough", pathThrough(_model->x() - _model->width(), _ctn->y())},
                                                         {"onComplete", rt::Value(RT_METHOD(JAbsClothing, moveComplete))}})));
}

void JAbsClothing::moveComplete() {
    // deleteMe nulls _model, so a panel deleted while sliding in subscribes to nothing.
    if (!_model) return;  // deleted while sliding in
    auto stage = _model->stage();
    // Falls back to the current stage when the clip is not yet on one.
    if (!stage) stage = rt::Stage::current();
    _stage = stage;
    const auto platform = _crtl->SystemContorl();
    const char* press = platform->pressEvent();
    const char* release = platform->releaseEvent();
    _ctn->addEventListener(press, RT_METHOD(JAbsClothing, touchEvent_Brgin));
    if (stage) {
        // Release is heard on the whole stage, so a drag that leaves the panel still ends.
        stage->addEventListener(release, RT_METHOD(JAbsClothing, touchEvent_End));
        stage->addEventListener(press, RT_METHOD(JAbsClothing, outTouchEvent));
    }
    _listening = true;
    // The panel joins the update list only once it has arrived, so no drag can follow the pointer
    // during the slide in.
    _crtl->addframeUpdateList(std::dynamic_pointer_cast<IUpdateFrame>(shared_from_this()));
}

void JAbsClothing::removeListener() {
    // The flag makes this callable from an outside press, a category tap and deleteMe without
    // removing listeners twice.
    if (!_listening) return;
    _listening = false;
    const auto platform = _crtl->SystemContorl();
    const char* press = platform->pressEvent();
    const char* release = platform->releaseEvent();
    if (_ctn) _ctn->removeEventListener(press, RT_METHOD(JAbsClothing, touchEvent_Brgin));
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(release, RT_METHOD(JAbsClothing, touchEvent_End));
        stage->removeEventListener(press, RT_METHOD(JAbsClothing, outTouchEvent));
    }
}

int JAbsClothing::pointerY() const { return static_cast<int>(_model->mouseY()); }

void JAbsClothing::touchEvent_Brgin(rt::Event&) { _drag.press(pointerY()); }

void JAbsClothing::updateFrame() {
    if (!_drag.dragging() || !_ctn) return;
    _drag.follow(pointerY(), *_ctn);
}

double JAbsClothing::restY(double t_y, double t_height, int t_speedY) {
    return DragScroll::restY(t_y, t_height, t_speedY, RESTS);
}

void JAbsClothing::touchEvent_End(rt::Event&) {
    // A release with no press on the content is ignored.
    if (!_drag.dragging()) return;
    _drag.release(_ctn, RESTS, SLIDE_SECONDS);
}

void JAbsClothing::outTouchEvent(rt::Event& evt) {
    auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    // Only the panel, the content and direct children of the content count as inside; deeper
    // descendants count as outside.
    if (target && (target == _model || target == _ctn || target->parentRaw() == _ctn.get())) return;
    // Mouse input is switched off at once, so the panel takes no more taps while the owner closes
    // it.
    _model->setMouseEnabled(false);
    _model->setMouseChildren(false);
    removeListener();
    auto removeFun = _removeFun;
    // The function is cleared before it is called, so a re-entrant outside press cannot call it
    // again.
    _removeFun = nullptr;
    if (removeFun) removeFun->call();
}

void JAbsClothing::insertBacking() {
    const int w = static_cast<int>(_ctn->width());
    const int h = static_cast<int>(_ctn->height());
    // Content with no width or height gets no backing.
    if (w <= 0 || h <= 0) return;
    // Index 0 puts the transparent bitmap behind every button already added.
    _ctn->addChildAt(rt::Bitmap::make(rt::BitmapData::make(w, h, true, 0)), 0);
}

void JAbsClothing::moveDispose() {
    if (!_model) return;
    // The slide keeps the panel alive until it has left and is deleted.
    auto self = std::static_pointer_cast<JAbsClothing>(shared_from_this());
    tween::ExtendedTween::to(rt::Value(_model), SLIDE_SECONDS,
                             rt::Value(rt::Object::make({{"bezierThrough", pathThrough(_model->x() + _model->width(), _model->y())},
                                                         {"onComplete", rt::Value(rt::fn([self] { self->deleteMe(); }))}})));
}

void JAbsClothing::deleteMe() {
    // A second deleteMe, such as the one from moveDispose's tween after an earlier delete, returns
    // here.
    if (!_model) return;  // already deleted
    _crtl->removeframeUpdateList(this);
    removeListener();
    // Dropped so that the owner's function is never called on a deleted panel.
    _removeFun = nullptr;
    if (auto parent = _ctn->parent()) parent->removeChild(_ctn);
    _ctn = nullptr;
    if (auto parent = _model->parent()) parent->removeChild(_model);
    _model = nullptr;
    // The base runs last, once the panel's own listeners and children are gone.
    JAbsControl::deleteMe();
}

}  // namespace marbek
