/*
 * Bridges script code to the common extension. getInstance makes the one bridge and connects it;
 * alert records a callback under a fresh number before the native call, and onANEStatus later
 * looks that number up from an "ALERT_CLICK" status and calls the callback once. Every method that
 * reaches the context first checks supportDevice. The URL test and app detail are direct calls.
 * Review links and identifiers need no context.
 */
#include "bridges/common/CommonANE.h"

#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "bridges/common/FunNames.h"
#include "bridges/common/Keychain.h"
#include "bridges/common/UUID.h"
#include "rt/core/Trace.h"
#include "rt/net/NavigateToURL.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"

namespace marbek {

CommonANE::CommonANE() = default;

std::shared_ptr<CommonANE> CommonANE::getInstance() {
    // connect is the set-up; by default the bridge is kept only after it, so a throwing connect
    // leaves the slot empty.
    return bridgeInstance<CommonANE>(&CommonANE::connect);
}

void CommonANE::connect() {
    extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(nullptr));
    // Without a context no listener is added, and supportDevice then answers false, so every call
    // is skipped.
    if (extensionContext)
        extensionContext->addEventListener(rt::StatusEvent::STATUS, RT_METHOD(CommonANE, onANEStatus));
}

bool CommonANE::isIOS() { return manufacturerHas("iOS"); }

bool CommonANE::supportDevice() const {
    return mobileContextUsable(extensionContext);
}

void CommonANE::alert(const rt::Value& title, const rt::Value& message, const rt::Value& button1,
                      const rt::Value& callback1, const rt::Value& button2) {
    if (!supportDevice()) return;
    // Stays 0 when there is no callback: nothing is stored under 0, so a click answer for it finds
    // no entry.
    int32_t number = 0;
    if (!callback1.isNullish()) {
        number = ++alertIndex;
        alertMap[number] = callback1;
    }
    rt::Args args{rt::Value(number), title, message, button1};
    // Unlike callback1, button2 is tested for null and undefined separately; an empty text still
    // counts as given.
    if (!button2.isNull() && !button2.isUndefined()) args.push_back(button2);
    rt::Value ignored;
    callContext(extensionContext, "CommonANE", FunNames::showNativeAlert, args, ignored);
    // The wrap happens after sending, so the alert just sent keeps its number, ALERT_INDEX_LIMIT
    // itself.
    if (alertIndex >= ALERT_INDEX_LIMIT) alertIndex = 0;
}

void CommonANE::onANEStatus(const rt::Value& event) {
    auto status = event.as<rt::StatusEvent>();
    if (!status) return;
    rt::trace("code:" + status->code + " level:" + status->level);
    if (status->code != "ALERT_CLICK") return;
    const std::string& level = status->level;
    // Level "3_1" gives first "3" and second "1", so number 3, button 1; "3_1_x" stops second at
    // the next underscore; "3" alone has no separator and reads as button 0.
    const size_t sep = level.find('_');
    const std::string first = level.substr(0, sep);
    std::string second;
    if (sep != std::string::npos) {
        const size_t next = level.find('_', sep + 1);
        second = level.substr(sep + 1, next == std::string::npos ? std::string::npos : next - sep - 1);
    }
    const int32_t number = rt::Value(first).toInt32();
    const int32_t button = sep == std::string::npos ? 0 : rt::Value(second).toInt32();
    auto it = alertMap.find(number);
    // Unknown numbers, including 0 and an already answered alert, are dropped, so each callback
    // runs at most once.
    if (it == alertMap.end()) return;
    const rt::Value callback = it->second;
    // Forget it first: a callback that opens a new alert must not be erased with it.
    alertMap.erase(it);
    callback.call({rt::Value(button)});
}

bool CommonANE::canOpenURL(const std::string& url) {
    if (!supportDevice()) return false;
    rt::Value answer;
    if (!callContext(extensionContext, "CommonANE", FunNames::canOpenURL, {rt::Value(url)}, answer)) return false;
    return answer.toBoolean();
}

void CommonANE::showAppDetail(const std::string& appID) {
    if (!supportDevice()) return;
    // Android passes supportDevice but gets only a trace here.
    if (!isIOS()) {
        rt::trace("showAppDetail just support ios");
        return;
    }
    rt::Value ignored;
    callContext(extensionContext, "CommonANE", FunNames::openAppDetail, {rt::Value(appID)}, ignored);
}

std::shared_ptr<Keychain> CommonANE::keyChain() {
    // Each call on iOS makes a new keychain bound to this context, replacing the one held before.
    if (isIOS()) {
        keychain = std::make_shared<Keychain>();
        keychain->init(extensionContext);
    }
    return keychain;
}

std::string CommonANE::reviewURL(const std::string& appID, const std::string& storeName) {
    // Each store's own host; the stores themselves are outside this program.
    if (storeName == STORE_IOS)
        return "itms-apps://apps.store.invalid/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + appID;
    if (storeName == STORE_GOOGLE_PLAY) return "https://play.store.invalid/store/apps/details?id=" + appID;
    if (storeName == STORE_AMZON) return "http://market.store.invalid/gp/mas/dl/android?p=" + appID;
    return "";
}

void CommonANE::rateAPP(const std::string& appID, const std::string& storeName) {
    const std::string url = reviewURL(appID, storeName);
    if (url.empty()) {
        rt::trace("not supported store name");
        return;
    }
    // A store's own scheme is a store link, not a web page: the runtime opens
    // it with the store's web page where no store app is installed.
    rt::openStoreLink(url);
}

// Uses the current time, so identifiers made in the same millisecond share their time digits.
std::string CommonANE::getUUID() { return UUID::createUID(); }

}  // namespace marbek
