/*
 * Connects the messaging bridge to its native extension and turns each public operation into one
 * native call. getInstance builds the shared instance through bridgeInstance with connect as its
 * setup step. connect creates the context, listens for its status events, and listens for
 * application invoke events. Status events go back out as WeChatEvents, and an iOS invoke carrying
 * a "wx" URL is passed to handleOpenURL. Every operation goes through call, which builds the
 * native name and answers through callContext.
 */
#include "bridges/wechat/WeChat.h"

#include <cctype>

#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "bridges/wechat/WeChatEvent.h"
#include "rt/core/Trace.h"
#include "rt/system/InvokeEvent.h"
#include "rt/system/Loop.h"
#include "rt/system/NativeApplication.h"
#include "rt/system/StatusEvent.h"

namespace marbek {

// connect is private and is handed to bridgeInstance here as the setup step for the instance it
// returns.
std::shared_ptr<WeChat> WeChat::getInstance() {
    return bridgeInstance<WeChat>(&WeChat::connect);
}

void WeChat::connect() {
    // The result is checked for null below, so the status listener is added only when a context
    // exists.
    extensionContext_ = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(nullptr));
    if (extensionContext_)
        extensionContext_->addEventListener(rt::StatusEvent::STATUS, RT_METHOD(WeChat, onAdHandler));
    // The invoke listener is added even when the context is null.
    rt::NativeApplication::nativeApplication()->addEventListener(rt::InvokeEvent::INVOKE, RT_METHOD(WeChat, onInvoke));
}

bool WeChat::supportDevice() const {
    // registerApp relies on this check before it sends anything.
    return mobileContextUsable(extensionContext_);
}

void WeChat::dispose() {
    if (extensionContext_) {
        // The listener is removed using the same method that connect added, and only then is the
        // context disposed and dropped.
        extensionContext_->removeEventListener(rt::StatusEvent::STATUS, RT_METHOD(WeChat, onAdHandler));
        extensionContext_->dispose();
        extensionContext_.reset();
    }
    // releaseBridge(this) is reached whether or not a context existed.
    releaseBridge(this);
}

void WeChat::logTrace(const std::string& msg) const {
    if (enableTrace) rt::trace(msg);
}

rt::Value WeChat::call(const std::string& operation, const rt::Args& args) {
    // "registerApp" first becomes "wechatregisterApp"; the next line upper-cases the character
    // right after the prefix, giving "wechatRegisterApp".
    std::string name = prefix + operation;
    // The cast to unsigned char keeps std::toupper defined for byte values above 127.
    name[prefix.size()] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[prefix.size()])));
    rt::Value answer;
    callContext(extensionContext_, "WeChat", name, args, answer);
    return answer;
}

void WeChat::onAdHandler(const rt::Value& value) {
    auto status = value.as<rt::StatusEvent>();
    if (!status) return;
    // Logged before dispatching, and only while enableTrace is true, which is the default.
    logTrace("ane event type:" + status->type() + "   code:" + status->code + "     level:" + status->level);
    // The event's type is the status code, so listeners subscribe by code, for example
    // WeChatEvent::onSendResult, and the level travels as data.
    dispatchEvent(std::make_shared<WeChatEvent>(status->code, rt::Value(status->level)));
}

void WeChat::onInvoke(const rt::Value& value) {
    // Invokes are ignored unless manufacturerHas reports iOS.
    if (!manufacturerHas("iOS")) return;
    auto invoke = value.as<rt::InvokeEvent>();
    if (!invoke || invoke->arguments.empty()) return;
    const std::string& first = invoke->arguments.front();
    // rfind starting at position 0 can only match at the start, so this is a starts-with test:
    // "wxabc" passes and "abcwx" does not.
    if (first.rfind("wx", 0) == 0) handleOpenURL(first);
}

bool WeChat::registerApp(const std::string& appID) {
    // On an unsupported device, registration answers false and sends nothing.
    if (!supportDevice()) return false;
    return callBool("registerApp", {rt::Value(appID)});
}

// callBool reduces the answer with toBoolean, so any answer that is not truthy counts as failure.
bool WeChat::handleOpenURL(const std::string& url) { return callBool("handleOpenURL", {rt::Value(url)}); }
bool WeChat::isWXAppInstalled() { return callBool("isWXAppInstalled", {}); }
bool WeChat::isWXAppSupportApi() { return callBool("isWXAppSupportApi", {}); }

rt::Value WeChat::getWXAppInstallUrl() {
    // Only a string answer is kept; anything else becomes null, as it does for getApiVersion.
    rt::Value v = call("getWXAppInstallUrl", {});
    return v.isString() ? v : rt::Value(nullptr);
}

rt::Value WeChat::getApiVersion() {
    rt::Value v = call("getApiVersion", {});
    return v.isString() ? v : rt::Value(nullptr);
}

bool WeChat::openWXApp() { return callBool("openWXApp", {}); }
bool WeChat::sendReq() { return callBool("sendReq", {}); }
bool WeChat::sendResp() { return callBool("sendResp", {}); }

// scene takes a WechatScene value such as WXSceneTimeline (1) and is passed unchecked.
bool WeChat::sendTextMessage(const std::string& content, int32_t scene) {
    return callBool("sendTextMessage", {rt::Value(content), rt::Value(scene)});
}

bool WeChat::sendImageMessage(const std::string& imagePath, const std::string& title, int32_t scene) {
    return callBool("sendImageMessage", {rt::Value(imagePath), rt::Value(title), rt::Value(scene)});
}

bool WeChat::sendWebImageMessage(const std::string& imageURL, const std::string& title, int32_t scene) {
    return callBool("sendWebImageMessage", {rt::Value(imageURL), rt::Value(title), rt::Value(scene)});
}

bool WeChat::sendLinkMessage(const std::string& iconPath, const std::string& url, const std::string& title,
                             const std::string& des, int32_t scene) {
    return callBool("sendLinkMessage",
                    {rt::Value(iconPath), rt::Value(url), rt::Value(title), rt::Value(des), rt::Value(scene)});
}

bool WeChat::sendMusicMessage(const std::string& iconPath, const std::string& musicURL, const std::string& title,
                              int32_t scene, const std::string& musicDesPageURL) {
    return callBool("sendMusicMessage", {rt::Value(iconPath), rt::Value(musicURL), rt::Value(title), rt::Value(scene),
                                         rt::Value(musicDesPageURL)});
}

bool WeChat::sendVideoMessage(const std::string& iconPath, const std::string& videoPathURL, const std::string& title,
                              int32_t scene) {
    return callBool("sendVideoMessage",
                    {rt::Value(iconPath), rt::Value(videoPathURL), rt::Value(title), rt::Value(scene)});
}

bool WeChat::sendEmoticonMessage(const std::string& emotionURL, const std::string& title, int32_t scene) {
    return callBool("sendEmoticonMessage", {rt::Value(emotionURL), rt::Value(title), rt::Value(scene)});
}

bool WeChat::sendAuthRequest(const std::string& state, const std::string& scope) {
    // The native function takes the scope first.
    return callBool("sendAuthRequest", {rt::Value(scope), rt::Value(state)});
}

bool WeChat::sendPayRequest(const std::string& appId, const std::string& partnerId, const std::string& prepayId,
                            const std::string& nonceStr, const std::string& packageValue, const std::string& sign,
                            uint32_t timeStamp) {
    // Arguments go in the declared parameter order, with the timestamp as an unsigned 32-bit
    // value.
    return callBool("sendPayRequest", {rt::Value(appId), rt::Value(partnerId), rt::Value(prepayId), rt::Value(nonceStr),
                                       rt::Value(packageValue), rt::Value(sign), rt::Value(timeStamp)});
}

}  // namespace marbek
