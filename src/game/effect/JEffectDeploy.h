#pragma once
// What one effect needs: its clip, where to put it, how it runs and what to
// call once it is gone. Filled by the caller and handed to a JEffectControl.
#include <memory>
#include <string>

#include "rt/core/Function.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Point.h"
#include "rt/display/Sprite.h"

namespace marbek {

struct JEffectDeploy {
    static constexpr int SHOW_TYPE_ALPHA = 0;  // fades out in place over half a second
    static constexpr int SHOW_TYPE_PLAY = 1;   // plays its timeline through once
    static constexpr int REMOVE_TYPE_PLAYOVER = 0;
    static constexpr const char* EFFECT_PHOTO = "Effect_Photo";
    static constexpr const char* EFFECT_BUY = "Effect_Buy";

    std::string effName;
    std::shared_ptr<rt::Sprite> model;
    std::shared_ptr<rt::DisplayObjectContainer> ctn;
    std::shared_ptr<rt::Point> point;
    int showType = 0;
    int removeType = 0;
    rt::FunctionPtr onComplete;
};

}  // namespace marbek
