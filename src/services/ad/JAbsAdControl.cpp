/*
 * Turns an adapter's network callbacks into bus events and controller calls, so every network
 * reports its interstitial the same way.
 */
#include "services/ad/JAbsAdControl.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "services/ad/JAdControl.h"

namespace marbek {

void JAbsAdControl::reportLoaded(bool announce) {
    if (announce) dispatcherJEvent(JEvent::AD_INTERSTITIAL_LOADED);
    if (auto ctrl = _crtl.get())
        ctrl->AdControl()->networkLoaded(std::static_pointer_cast<JAbsAdControl>(shared_from_this()));
}

void JAbsAdControl::reportLoadedShowingTheFirst() {
    reportLoaded();
    if (_firstShown) return;
    // Marked before showing, so a load reported during that show cannot show a second one.
    _firstShown = true;
    showInterstitial();
}

void JAbsAdControl::reportFailed() {
    dispatcherJEvent(JEvent::AD_INTERSTITIAL_FAILEDLOAD);
    // Disabled before the controller hears of it, so servingAdapter already routes this centre to
    // the complement.
    _disablement = true;
    if (auto ctrl = _crtl.get())
        ctrl->AdControl()->networkFailed(std::static_pointer_cast<JAbsAdControl>(shared_from_this()));
}

void JAbsAdControl::reportOpened() { dispatcherJEvent(JEvent::AD_INTERSTITIAL_OPENED); }

void JAbsAdControl::reportClosed() {
    dispatcherJEvent(JEvent::AD_INTERSTITIAL_CLOSED);
    // Preloads the next interstitial so a later request can show at once.
    cacheInterstitial();
}

}  // namespace marbek
