#include "native/NativeStandIns.h"

#include "native/admob/AdMobAne.h"
#include "native/analytics/AnalyticsRecorder.h"
#include "native/baidu/BaiduStandIn.h"
#include "native/common/CommonLibNative.h"
#include "native/gdt/GdtStandIn.h"
#include "native/notification/PushNotificationNative.h"
#include "native/social/SocialNative.h"
#include "native/wechat/WeChatNative.h"

namespace marbek {

void registerNativeStandIns() {
    // One line per native side, in the order of their extension ids.
    native::registerPushNotificationNative();  // com.brightfield.PushNotification
    native::registerSocialNative();            // com.corvid.ane.social
    native::registerAnalyticsNative();         // com.orielgames.extensions.GAnalytics, so.vemb.platform.Flurry
    native::registerAdMobNative();             // com.quarn.marbek.ANELib
    native::registerBaiduNative();             // so.vemb.platform.baidu
    native::registerCommonLibNative();         // so.vemb.platform.commonlib
    native::registerGdtNative();               // so.vemb.platform.gdt
    native::registerWeChatNative();            // so.vemb.platform.wechat
}

}  // namespace marbek
