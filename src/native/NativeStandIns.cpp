#include "native/NativeStandIns.h"

#include "native/admob/AdMobAne.h"
#include "native/analytics/AnalyticsRecorder.h"
#include "native/baidu/BaiduStandIn.h"
#include "native/gdt/GdtStandIn.h"
#include "native/common/CommonLibNative.h"

namespace marbek {

void registerNativeStandIns() {
    // One line per native side, in the order of their extension ids.
    AnalyticsRecorder::registerStandIns();  // com.orielgames.extensions.GAnalytics, so.vemb.platform.Flurry
    admob::registerAdMobAne();               // com.quarn.marbek.ANELib
    registerBaiduStandIn();                 // so.vemb.platform.baidu
    native::registerCommonLibNative();
    registerGdtStandIn();  // so.vemb.platform.gdt
}

}  // namespace marbek
