#include "services/ad/JAbsAdControl.h"

#include "rt/core/Errors.h"

namespace marbek {

void JAbsAdControl::showBanner() { throw rt::Error("子类未重写"); }
void JAbsAdControl::showInterstitial() { throw rt::Error("子类未重写"); }
void JAbsAdControl::cacheInterstitial() { throw rt::Error("子类未重写"); }
bool JAbsAdControl::isInterstitialLoaded() { throw rt::Error("子类未重写"); }

}  // namespace marbek
