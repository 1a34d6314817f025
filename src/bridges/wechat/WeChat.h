#pragma once
// The script side of the messaging extension: app registration, questions
// about the messaging app, and messages (text, image, link, music, video,
// emoticon) to a chat, the timeline or the favourites. Each operation is one
// native call named "wechat" + the operation's name with a capital first
// letter. Every status event of the native side is dispatched as a
// WeChatEvent (type = code, data = level); "onSendResult" reports the
// messaging app's answer to a sent message.
//
// registerApp answers false without a call unless supportDevice. The other
// operations, and every operation after dispose(), answer false (or null)
// with one debug line when there is no usable context, instead of failing.
//
// When the application is invoked on iOS with a first argument starting with
// "wx" (the messaging app coming back), that URL goes to "wechatHandleOpenURL".
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class WeChat : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "so.vemb.platform.wechat";

    static std::shared_ptr<WeChat> getInstance();
    WeChat() = default;  // getInstance() connects it

    std::string className() const override { return "WeChat"; }

    bool enableTrace = true;

    bool supportDevice() const;
    void dispose();

    bool registerApp(const std::string& appID);
    bool isWXAppInstalled();
    bool isWXAppSupportApi();
    rt::Value getWXAppInstallUrl();
    rt::Value getApiVersion();
    bool openWXApp();
    bool sendReq();
    bool sendResp();
    bool sendTextMessage(const std::string& content, int32_t scene);
    bool sendImageMessage(const std::string& imagePath, const std::string& title, int32_t scene);
    bool sendWebImageMessage(const std::string& imageURL, const std::string& title, int32_t scene);
    bool sendLinkMessage(const std::string& iconPath, const std::string& url, const std::string& title,
                         const std::string& des, int32_t scene);
    bool sendMusicMessage(const std::string& iconPath, const std::string& musicURL, const std::string& title,
                          int32_t scene, const std::string& musicDesPageURL);
    bool sendVideoMessage(const std::string& iconPath, const std::string& videoPathURL, const std::string& title,
                          int32_t scene);
    bool sendEmoticonMessage(const std::string& emotionURL, const std::string& title, int32_t scene);
    bool sendAuthRequest(const std::string& state, const std::string& scope = "snsapi_userinfo");
    bool sendPayRequest(const std::string& appId, const std::string& partnerId, const std::string& prepayId,
                        const std::string& nonceStr, const std::string& packageValue, const std::string& sign,
                        uint32_t timeStamp);

    const rt::ExtensionContextPtr& extensionContext() const { return extensionContext_; }

protected:
    bool handleOpenURL(const std::string& url);

private:
    void connect();
    void onAdHandler(const rt::Value& event);
    void onInvoke(const rt::Value& event);
    void logTrace(const std::string& msg) const;
    rt::Value call(const std::string& operation, const rt::Args& args);
    bool callBool(const std::string& operation, const rt::Args& args) { return call(operation, args).toBoolean(); }

    rt::ExtensionContextPtr extensionContext_;
    const std::string prefix = "wechat";
};

}  // namespace marbek
