#pragma once
// A one-shot effect: its clip is placed in its container, played through
// once or faded out, then removed, and the record's onComplete is called.
// Nobody needs to keep the control: a class-wide set of running effects keeps
// it until it ends. Its clip's last-frame script and its fade hold it only
// weakly, so that a clip that never reaches its end is no cycle; a clip that
// leaves the stage before its end ends the effect there.
#include <memory>

#include "rt/core/Function.h"

#include "framework/system/JAbstractClass.h"
#include "game/effect/JEffectDeploy.h"

namespace marbek {

class JEffectControl : public JAbstractClass {
    MARBEK_CLASS("com.vornis.marbek.ctrl.effect", JEffectControl)

public:
    static constexpr double FADE_SECONDS = 0.5;
    // The design frame the photo flash covers.
    static constexpr double PHOTO_WIDTH = 640;
    static constexpr double PHOTO_HEIGHT = 960;

    // Starts the effect. A record without a clip or a container, or with a
    // show type other than fade or play (which nothing would ever end), is
    // refused with an ArgumentError before anything is shown.
    void initEffect(const std::shared_ptr<JEffectDeploy>& t_effectDeploy);
    // Ends the effect: the clip stops and leaves its container, then
    // onComplete runs. Called by the effect itself; a second call does nothing.
    void deleteMe();

    // The record in use; null once the effect has ended.
    const std::shared_ptr<JEffectDeploy>& effectDeploy() const { return _effectDeploy; }

private:
    std::shared_ptr<JEffectDeploy> _effectDeploy;
    std::shared_ptr<rt::Function> _end;  // the effect's own end, as its clip and fade hear it
};

}  // namespace marbek
