#pragma once
// The platform controller (reached as _crtl->SystemContorl()): tells the
// platform apart, measures the screen into JConfig's stage variables, scales
// and centres the layer stack into the screen, turns the application's
// activation and deactivation into the bus events "SYSTEM_ACTIVE" and
// "SYSTEM_DEACTIVE", and on Android ends the application after two presses of
// the back key within two seconds.
#include <functional>
#include <memory>

#include "framework/system/JAbsControl.h"
#include "rt/core/Function.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/Rectangle.h"
#include "rt/display/Stage.h"

namespace rt {
class KeyboardEvent;
}

namespace marbek {

class JSystemContorl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JSystemContorl)

public:
    static constexpr uint32_t BACK_KEY = 16777238;
    static constexpr double BACK_KEY_WINDOW_MS = 2000;

    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    // Sets JConfig's platform code and stage variables from t_ctn's stage. Called once, at start-up.
    void system(const std::shared_ptr<rt::DisplayObject>& t_ctn);
    // Scales ctn (t_widths x t_heigths design pixels) uniformly to fill the
    // fitted screen's width, or its height when the width does not fit, and
    // centres it along the other axis.
    void fitScreen(const std::shared_ptr<rt::DisplayObject>& ctn, int t_widths, int t_heigths);
    // The screen as portrait, fitted with the screen's own proportion.
    std::shared_ptr<rt::Rectangle> setStageSize(const std::shared_ptr<rt::Stage>& t_stage);
    // Asks an Android device to keep the screen on, when the device toolkit offers a way.
    void setIdleTimerDisabled();

    int stageWidth() const;
    int stageHeight() const;
    bool isAndroid() const;
    bool isIOS() const;
    // Phones take touches ("touchBegin", "touchEnd"); every other platform
    // the mouse ("mouseDown", "mouseUp"). Screens listen for what these say.
    bool usesTouch() const { return isIOS() || isAndroid(); }
    const char* pressEvent() const;
    const char* releaseEvent() const;

    // Optional hooks; none is set by the game itself.
    void activate(const rt::FunctionPtr& value) { _activate = value; }
    void deactivate(const rt::FunctionPtr& value) { _deactivate = value; }
    void backBtn(const rt::FunctionPtr& value) { _backBtn = value; }

    // The device toolkit's keep-screen-on call. The toolkit has no power tool on
    // the devices this game targets, so this stays empty unless a toolkit
    // installs one; setIdleTimerDisabled then leaves the screen alone.
    static void setKeepScreenOnTool(std::function<void()> flagKeepScreenOn);

private:
    void activeHandler(rt::Event& e);
    void deactiveHandler(rt::Event& e);
    void handleKeys(rt::KeyboardEvent& event);

    int _quitGame = 0;
    rt::FunctionPtr _activate;
    rt::FunctionPtr _deactivate;
    rt::FunctionPtr _backBtn;
    static inline std::function<void()> keepScreenOnTool_;
};

}  // namespace marbek
