#include "game/ui/base/JAbsUIControl.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "framework/system/JSystemContorl.h"
#include "game/sound/JSoundControl.h"
#include "rt/core/Errors.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/TouchEvent.h"
#include "rt/system/ClassRegistry.h"

namespace marbek {

std::string JAbsUIControl::releaseEvent() const {
    return _crtl->SystemContorl()->releaseEvent();
}

void JAbsUIControl::initUI(const std::string& t_name) {
    _name = t_name;
    auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI, t_name).as<rt::Class>();
    auto clip = cls ? cls->construct().as<rt::MovieClip>() : nullptr;
    if (!clip) throw rt::TypeError("The symbol " + t_name + " of " + JLoadTypeDatas::TYPE_UI + " is not a clip", 1034);
    _model = clip;
    _model->stop();
    _crtl->CtnControl()->uiLayer()->addChild(_model);
    // Releases over any child bubble up to the clip, so one listener serves every button.
    _model->addEventListener(releaseEvent(), RT_METHOD(JAbsUIControl, touchEventUp));
    _crtl->addframeUpdateList(std::dynamic_pointer_cast<IUpdateFrame>(shared_from_this()));
}

void JAbsUIControl::touchEventUp(rt::Event& evt) {
    auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    if (!target) return;
    auto handler = findHandler(HANDLER_PREFIX + target->name());
    if (!handler) return;
    // The handler may close this screen, which drops the update list's hold
    // on it; keep it alive until the handler has returned.
    auto self = shared_from_this();
    _crtl->SoundControl()->playSound(BUTTON_SOUND);
    handler();
}

void JAbsUIControl::deleteMe() {
    // Closing twice (a close button tapped while the close is under way, two
    // callers each closing) must find nothing left to undo rather than fail.
    if (_deleted) return;
    _deleted = true;
    auto self = shared_from_this();
    if (auto ctrl = _crtl.get()) ctrl->removeframeUpdateList(this);
    JAbsControl::deleteMe();
    if (_model) {
        auto listener = RT_METHOD(JAbsUIControl, touchEventUp);
        _model->removeEventListener(rt::TouchEvent::TOUCH_END, listener);
        _model->removeEventListener(rt::MouseEvent::MOUSE_UP, listener);
        if (auto parent = _model->parent()) parent->removeChild(_model);
        _model = nullptr;
    }
}

}  // namespace marbek
