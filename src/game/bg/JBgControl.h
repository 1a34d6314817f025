#pragma once
// The background (reached as _crtl->BgControl()): the clip "BgView" of
// "5_Bg.swf" on the background layer, one background per frame. Every start
// shows frame 1; the lottery button asks for a random other one.
#include <memory>

#include "framework/system/JAbsControl.h"
#include "rt/display/MovieClip.h"

namespace marbek {

class JBgControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JBgControl)

public:
    // Puts the background clip on the background layer, on its first frame.
    void initBg();
    // Shows background t_value (a frame number), or for 0 a random one other
    // than the current one. A clip of a single frame stays on it. Every third
    // change of the run also asks for the scene interstitial.
    void changeBg(int t_value);

    const std::shared_ptr<rt::MovieClip>& model() const { return _model; }
    // Changes so far in this run.
    int index() const { return _index; }

private:
    int _index = 0;
    std::shared_ptr<rt::MovieClip> _model;
};

}  // namespace marbek
