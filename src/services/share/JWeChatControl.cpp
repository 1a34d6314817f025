/*
 * Gives the control manager its messaging-share controller, which registers the app id with the
 * WeChat bridge during init and turns each of its four share calls into an analytics event
 * followed by a link or image message to the chat or timeline scene.
 */
#include "services/share/JWeChatControl.h"

#include "bridges/wechat/WeChat.h"
#include "bridges/wechat/WechatScene.h"
#include "framework/system/JControlManager.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JURLDatas.h"
#include "services/analytics/JFlurryControl.h"

namespace marbek {

std::shared_ptr<JWeChatControl> JControlManager::WeChatControl() { return getObject<JWeChatControl>(); }

void JWeChatControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                          const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    // The bridge is fetched before the support check so that supportDevice() has an instance to
    // ask; on an unsupported device it is kept, but the app id is never registered.
    _wechat = WeChat::getInstance();
    if (!supportDevice()) {
        myTrace("当前设备部支持");
        return;
    }
    _wechat->registerApp(JGameConfig::WEICHAT_ID());
    myTrace("是否已经安装微信:", _wechat->isWXAppInstalled());
    myTrace("当前sdk版本是否支持:", _wechat->isWXAppSupportApi());
}

bool JWeChatControl::supportDevice() const { return _wechat && _wechat->supportDevice(); }

std::string JWeChatControl::thumbnailURL() {
    // The doubled slash is sent as written; for game id 42 the result is the promotion URL
    // followed by "/mob//img/42.png".
    return JURLDatas::URL_PROMOTION + "/mob//img/" + std::to_string(JGameConfig::GAME_ID()) + ".png";
}

void JWeChatControl::shareImageTimeline(const std::string& t_url) {
    shareImage(JFlurryControl::EVENT_IMAGETIMELINE, t_url, WechatScene::WXSceneTimeline);
}

void JWeChatControl::shareImageWXSceneSession(const std::string& t_url) {
    shareImage(JFlurryControl::EVENT_IMAGEWXSCENESESSION, t_url, WechatScene::WXSceneSession);
}

// The url argument is unnamed and unread: every link share sends the configured link, game name
// and info text.
void JWeChatControl::shareLinkTimeline(const std::string&) {
    shareLink(JFlurryControl::EVENT_LINKTIMELINE, WechatScene::WXSceneTimeline);
}

void JWeChatControl::shareLinkWXSceneSession(const std::string&) {
    shareLink(JFlurryControl::EVENT_LINKWXSCENESESSION, WechatScene::WXSceneSession);
}

void JWeChatControl::shareLink(const char* eventName, int32_t scene) {
    _crtl->FlurryControl()->logEvent(eventName);
    // Without a usable extension the bridge answers false with a debug line.
    _wechat->sendLinkMessage(thumbnailURL(), JGameConfig::WEICHAT_LINK(), JGameConfig::GAME_NAME(),
                             JGameConfig::WEICHAT_INFO(), scene);
}

void JWeChatControl::shareImage(const char* eventName, const std::string& path, int32_t scene) {
    _crtl->FlurryControl()->logEvent(eventName);
    _wechat->sendImageMessage(path, JGameConfig::GAME_NAME(), scene);
}

}  // namespace marbek
