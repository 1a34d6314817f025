/*
 * Implements the platform controller. Platforms are told apart by searching the manufacturer text.
 * system() writes the platform code and the measured stage size into JConfig. setStageSize reads
 * JConfig's stage size as the design size, so those values are the design ones only until system()
 * overwrites them. fitScreen reads the values system() wrote, so it belongs after it. Back-key
 * presses are counted in _quitGame, and a timer resets the count after BACK_KEY_WINDOW_MS.
 */
#include "framework/system/JSystemContorl.h"

#include <algorithm>

#include "framework/utils/CountTime.h"
#include "framework/system/JConfig.h"
#include "framework/system/JEvent.h"
#include "framework/utils/RectangleUtils.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/TouchEvent.h"
#include "rt/system/Capabilities.h"
#include "rt/system/KeyboardEvent.h"
#include "rt/system/NativeApplication.h"

namespace marbek {

void JSystemContorl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                          const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    auto app = rt::NativeApplication::nativeApplication();
    app->addEventListener(rt::Event::ACTIVATE, RT_METHOD(JSystemContorl, activeHandler));
    app->addEventListener(rt::Event::DEACTIVATE, RT_METHOD(JSystemContorl, deactiveHandler));
    // The back-key listener is registered only when the manufacturer text names Android.
    if (isAndroid())
        app->addEventListener(rt::KeyboardEvent::KEY_DOWN, RT_METHOD(JSystemContorl, handleKeys), false, 0, true);
}

bool JSystemContorl::isIOS() const { return rt::Capabilities::manufacturer().find("iOS") != std::string::npos; }

bool JSystemContorl::isAndroid() const {
    return rt::Capabilities::manufacturer().find("Android") != std::string::npos;
}

const char* JSystemContorl::pressEvent() const { return usesTouch() ? rt::TouchEvent::TOUCH_BEGIN : rt::MouseEvent::MOUSE_DOWN; }

const char* JSystemContorl::releaseEvent() const { return usesTouch() ? rt::TouchEvent::TOUCH_END : rt::MouseEvent::MOUSE_UP; }

int JSystemContorl::stageWidth() const { return JConfig::STAGE_WIDTH; }

int JSystemContorl::stageHeight() const { return JConfig::STAGE_HEIGTH; }

void JSystemContorl::system(const std::shared_ptr<rt::DisplayObject>& t_ctn) {
    auto stage = t_ctn ? t_ctn->stage() : nullptr;
    if (isAndroid()) JConfig::MANUFACTURER = JConfig::MANUFACTURER_ANDROID;
    else if (isIOS()) JConfig::MANUFACTURER = JConfig::MANUFACTURER_IOS;
    else JConfig::MANUFACTURER = JConfig::MANUFACTURER_WINDOWS;
    auto r = setStageSize(stage);
    // Example: a 1080x1920 screen gives 1920/1080 ≈ 1.78, so the ratio is 4; 768x1024 gives 1.33,
    // so 3.
    JConfig::STAGE_ASPECT_RATIO = r->height / r->width > 1.5 ? 4 : 3;
    JConfig::STAGE_WIDTH = rt::toInt32(r->width);
    JConfig::STAGE_HEIGTH = rt::toInt32(r->height);
}

std::shared_ptr<rt::Rectangle> JSystemContorl::setStageSize(const std::shared_ptr<rt::Stage>& t_stage) {
    // A missing stage raises the same error, 1009, that dereferencing a null object reports.
    if (!t_stage) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    const double w = t_stage->fullScreenWidth();
    const double h = t_stage->fullScreenHeight();
    // The screen as portrait, whichever way round the device reports it.
    const double s = std::min(w, h);
    const double l = std::max(w, h);
    const double W = JConfig::STAGE_WIDTH;
    const double H = JConfig::STAGE_HEIGTH;
    // s / l never exceeds 1, so the first case is the one taken: a rectangle
    // with the screen's own proportion. Products come before the division.
    const bool byWidth = !(s / l > W / H);
    // Example: a design of 480x800 on a 1080x1920 screen gives 0.5625 against 0.6, so the width
    // stays 480 and the height becomes 1920·480/1080 ≈ 853.3.
    const rt::Rectangle design(0, 0, byWidth ? W : s * H / l, byWidth ? l * W / s : H);
    return RectangleUtils::fit(design, rt::Rectangle(0, 0, s, l), "showAll", false, nullptr);
}

void JSystemContorl::fitScreen(const std::shared_ptr<rt::DisplayObject>& ctn, int t_widths, int t_heigths) {
    const double SW = JConfig::STAGE_WIDTH;
    const double SH = JConfig::STAGE_HEIGTH;
    // Example: a stage of 480x853 with a design of 480x800 gives c = 1 and d = 800 ≤ 853, so y =
    // (853−800)/2 = 26.5. Only the centred axis is moved; the other keeps its position.
    double c = SW / t_widths;
    const int d = rt::toInt32(t_heigths * c);
    if (d > SH) {
        c = SH / t_heigths;
        const int t = rt::toInt32(t_widths * c);
        ctn->setX((SW - t) * 0.5);
    } else {
        ctn->setY((SH - d) * 0.5);
    }
    ctn->setScaleX(c);
    ctn->setScaleY(c);
}

void JSystemContorl::setKeepScreenOnTool(std::function<void()> flagKeepScreenOn) {
    keepScreenOnTool_ = std::move(flagKeepScreenOn);
}

void JSystemContorl::setIdleTimerDisabled() {
    // On iOS only a trace is written; nothing is asked of the device.
    switch (JConfig::MANUFACTURER) {
    case JConfig::MANUFACTURER_ANDROID:
        // The toolkit may have no power tool at all: then there is nothing to ask.
        if (keepScreenOnTool_) {
            keepScreenOnTool_();
            myTrace("设置屏幕常亮");
        }
        break;
    case JConfig::MANUFACTURER_IOS:
        myTrace("设置屏幕常亮");
        break;
    default:
        break;
    }
}

void JSystemContorl::activeHandler(rt::Event&) {
    // The optional hook runs before the bus event is sent.
    if (_activate) _activate->call();
    dispatcherJEvent(JEvent::SYSTEM_ACTIVE, rt::Value::null());
}

void JSystemContorl::deactiveHandler(rt::Event&) {
    if (_deactivate) _deactivate->call();
    dispatcherJEvent(JEvent::SYSTEM_DEACTIVE, rt::Value::null());
}

void JSystemContorl::handleKeys(rt::KeyboardEvent& event) {
    if (event.keyCode != BACK_KEY) return;
    event.preventDefault();
    // The first press calls the back hook and starts the reset timer. A second press within the
    // window exits. Later presses only raise the count until the timer clears it.
    const int n = _quitGame;
    _quitGame = n + 1;
    if (n == 0) {
        if (_backBtn) _backBtn->call();
        // The timer holds only a weak reference, so it neither keeps the controller alive nor
        // touches it once the controller is gone.
        std::weak_ptr<JSystemContorl> weak = std::static_pointer_cast<JSystemContorl>(shared_from_this());
        CountTime(BACK_KEY_WINDOW_MS, rt::fn([weak] {
            if (auto self = weak.lock()) self->_quitGame = 0;
        }));
    } else if (n == 1) {
        rt::NativeApplication::nativeApplication()->exit(0);
    }
}

}  // namespace marbek
