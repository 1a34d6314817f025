#pragma once
// The script side of the common extension: native alerts that call back with
// the tapped button, a URL test, the store page of an app, the store review
// page (opened in the browser, no native call), and the keychain.
//
// alert(title, message, button1, callback1, button2):
//   on iOS and Android with the extension present, calls "airshowNativeAlert"
//   with the alert number, title, message, button1, and button2 only when it
//   is not null (an empty text counts as given). Later, when the player taps a
//   button, the native side answers "ALERT_CLICK" with "<number>_<button>" and
//   callback1 receives the button's index (0 for button1, 1 for button2), once.
//   An alert with a callback takes the next number (1, 2, ...; after
//   2,147,483,646 the counter starts again at 0). An alert without a callback
//   is sent with the number 0, under which nothing is ever registered, so its
//   answer can never reach another alert's callback.
#include <map>
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/core/Function.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class Keychain;

class CommonANE : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "so.vemb.platform.commonlib";
    static constexpr const char* STORE_IOS = "appstore";
    static constexpr const char* STORE_GOOGLE_PLAY = "google_play";
    static constexpr const char* STORE_AMZON = "amazon";
    // The counter falls back to 0 once it reaches this number.
    static constexpr int32_t ALERT_INDEX_LIMIT = 2147483646;

    static std::shared_ptr<CommonANE> getInstance();

    std::string className() const override { return "CommonANE"; }

    // title, message and the button labels are texts (null allowed); callback1
    // a function or null.
    void alert(const rt::Value& title, const rt::Value& message, const rt::Value& button1 = "OK",
               const rt::Value& callback1 = nullptr, const rt::Value& button2 = nullptr);
    bool canOpenURL(const std::string& url);
    void showAppDetail(const std::string& appID);
    // iOS or Android, and the extension context exists.
    bool supportDevice() const;
    // On iOS a new keychain bound to this bridge's context; elsewhere null.
    std::shared_ptr<Keychain> keyChain();

    static bool isIOS();
    // Opens the store review page of appID ("appstore", "google_play" or "amazon").
    static void rateAPP(const std::string& appID, const std::string& storeName);
    static std::string getUUID();

    // The URL rateAPP opens, or "" for a store it does not know.
    static std::string reviewURL(const std::string& appID, const std::string& storeName);

    // What tests look at: the counter and the numbers with a callback waiting.
    int32_t alertIndexForTests() const { return alertIndex; }
    void setAlertIndexForTests(int32_t i) { alertIndex = i; }
    size_t openAlertsForTests() const { return alertMap.size(); }

    CommonANE();  // use getInstance()

protected:
    void onANEStatus(const rt::Value& event);

private:
    void connect();

    std::map<int32_t, rt::Value> alertMap;
    int32_t alertIndex = 0;
    rt::ExtensionContextPtr extensionContext;
    std::shared_ptr<Keychain> keychain;
};

}  // namespace marbek
