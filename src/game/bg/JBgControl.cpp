/*
 * Owns the background clip: initBg builds it from the loaded symbol onto the background layer, and
 * changeBg moves it between frames. initBg must run first.
 */
#include "game/bg/JBgControl.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "framework/data/JUIDatas.h"
#include "framework/utils/Random.h"
#include "rt/core/Errors.h"
#include "rt/system/ClassRegistry.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"

namespace marbek {

std::shared_ptr<JBgControl> JControlManager::BgControl() { return getObject<JBgControl>(); }

void JBgControl::initBg() {
    auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_BG, JUIDatas::UI_BGVIEW).as<rt::Class>();
    auto clip = cls ? cls->construct().as<rt::MovieClip>() : nullptr;
    // A missing class and a symbol that is not a clip both end here, with code 1034.
    if (!clip) throw rt::TypeError(std::string("The symbol ") + JUIDatas::UI_BGVIEW + " is not a clip", 1034);
    _model = clip;
    _crtl->CtnControl()->bgLayer()->addChild(_model);
    _model->gotoAndStop(1);
}

void JBgControl::changeBg(int t_value) {
    ++_index;
    // _index is raised first, so the 3rd, 6th and later calls ask for the ad, unless review mode
    // is on.
    if (_index % 3 == 0 && !JADDatas::REVIEWMODE()) _crtl->AdControl()->showAd_Indecency("scene");
    if (t_value == 0) {
        const int frames = _model->totalFrames();
        // With one frame there is no other background to draw.
        if (frames <= 1) {
            t_value = _model->currentFrame();
        } else {
            do {
                // Random::integer gives 0 to frames - 1, so the draw covers frames 1 to frames,
                // and the loop repeats while it equals the current frame.
                t_value = Random::integer(frames) + 1;
            } while (t_value == _model->currentFrame());
        }
    }
    _model->gotoAndStop(t_value);
}

}  // namespace marbek
