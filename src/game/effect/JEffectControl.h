#pragma once
// A one-shot effect: its clip is placed in its container, played through
// once or faded out, then removed, and the record's onComplete is called.
// Nobody needs to keep the control: the running effect keeps it alive (its
// clip's last-frame script or its fade) until it ends.
#include <memory>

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
};

}  // namespace marbek
