/*
 * Exports the common extension's functions: native alerts shown on the shared view layer and
 * tracked per context, a URL check, a logged store-page request, and keychain calls passed on to
 * the KeychainStore for the storage folder. Each alert's button handler removes the alert and
 * reports the click to its context. Finalising a context removes that context's alerts still open,
 * without sending a click.
 */
#include "native/common/CommonLibNative.h"

#include <map>
#include <memory>
#include <vector>

#include "native/common/AlertView.h"
#include "native/common/FreValues.h"
#include "native/common/KeychainStore.h"
#include "rt/core/Trace.h"
#include "rt/core/Value.h"

namespace marbek::native {

namespace {

// Alerts still open, per context, so a disposed context takes its alerts along.
std::map<FREContext, std::vector<std::weak_ptr<AlertView>>>& openAlerts() {
    // Weak pointers, so an entry here never keeps a closed alert alive.
    static std::map<FREContext, std::vector<std::weak_ptr<AlertView>>> alerts;
    return alerts;
}

FREObject showNativeAlert(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    const int32_t number = argInt(argc, argv, 0).value_or(0);
    // The first button is always made, with empty text when argument 3 is missing; a second is
    // added only when a fifth argument is passed.
    std::vector<std::string> buttons{argText(argc, argv, 3).value_or("")};
    if (argc > 4) buttons.push_back(argText(argc, argv, 4).value_or(""));
    auto view = std::make_shared<AlertView>(argText(argc, argv, 1).value_or(""), argText(argc, argv, 2).value_or(""), buttons);
    std::weak_ptr<AlertView> weak = view;
    // The handler holds the view weakly, since the view owns the handler. The status is
    // "<number>_<index>", so alert 7's second button sends "7_1".
    view->setButtonHandler([ctx, number, weak](int index) {
        if (auto self = weak.lock()) rt::NativeViewLayer::instance().remove(self.get());
        sendStatus(ctx, "ALERT_CLICK", std::to_string(number) + "_" + std::to_string(index));
    });
    auto& mine = openAlerts()[ctx];
    // Expired entries of this context are pruned each time an alert opens, so closed alerts do not
    // pile up in the list.
    std::erase_if(mine, [](const std::weak_ptr<AlertView>& w) { return w.expired(); });
    mine.push_back(weak);
    rt::NativeViewLayer::instance().add(view);
    return nullptr;
}

FREObject canOpenURL(FREContext, void*, uint32_t argc, FREObject argv[]) {
    const std::string scheme = rt::asciiLower(argText(argc, argv, 0).value_or("").substr(0, 8));
    return newBool(scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0);
}

FREObject openAppDetail(FREContext, void*, uint32_t argc, FREObject argv[]) {
    rt::trace("common library: the store page of app " + argText(argc, argv, 0).value_or("") + " (no store on this device)");
    return nullptr;
}

// Keychain functions: key[, value][, access group].
FREObject fetchString(FREContext, void*, uint32_t argc, FREObject argv[]) {
    auto value = KeychainStore::inStorageFolder().fetch(argText(argc, argv, 0).value_or(""), argText(argc, argv, 1).value_or(""));
    // A missing entry answers null rather than an empty string.
    return value ? newText(*value) : nullptr;
}
FREObject insertString(FREContext, void*, uint32_t argc, FREObject argv[]) {
    // Arguments here are key, value and access group, while fetch and delete take key and access
    // group; the integer result comes straight from KeychainStore.
    return newInt(KeychainStore::inStorageFolder().insert(argText(argc, argv, 0).value_or(""), argText(argc, argv, 1).value_or(""),
                                                          argText(argc, argv, 2).value_or("")));
}
FREObject updateString(FREContext, void*, uint32_t argc, FREObject argv[]) {
    return newInt(KeychainStore::inStorageFolder().update(argText(argc, argv, 0).value_or(""), argText(argc, argv, 1).value_or(""),
                                                          argText(argc, argv, 2).value_or("")));
}
FREObject insertOrUpdateString(FREContext, void*, uint32_t argc, FREObject argv[]) {
    return newInt(KeychainStore::inStorageFolder().insertOrUpdate(argText(argc, argv, 0).value_or(""), argText(argc, argv, 1).value_or(""),
                                                                  argText(argc, argv, 2).value_or("")));
}
FREObject deleteString(FREContext, void*, uint32_t argc, FREObject argv[]) {
    return newInt(KeychainStore::inStorageFolder().remove(argText(argc, argv, 0).value_or(""), argText(argc, argv, 1).value_or("")));
}

const FRENamedFunction kFunctions[] = {
    {u8("airshowNativeAlert"), nullptr, showNativeAlert},
    {u8("aircanOpenURL"), nullptr, canOpenURL},
    {u8("airopenAppDetail"), nullptr, openAppDetail},
    {u8("insertStringInKeychain"), nullptr, insertString},
    {u8("updateStringInKeychain"), nullptr, updateString},
    {u8("insertOrUpdateStringInKeychain"), nullptr, insertOrUpdateString},
    {u8("fetchStringFromKeychain"), nullptr, fetchString},
    {u8("deleteStringFromKeychain"), nullptr, deleteString},
};

void contextInit(void*, const uint8_t*, FREContext, uint32_t* count, const FRENamedFunction** functions) {
    *count = sizeof(kFunctions) / sizeof(kFunctions[0]);
    *functions = kFunctions;
}

void contextFinal(FREContext ctx) {
    // Only alerts still alive are taken off the layer; the context's entry is erased either way.
    auto& alerts = openAlerts();
    auto it = alerts.find(ctx);
    if (it == alerts.end()) return;
    for (auto& weak : it->second)
        if (auto view = weak.lock()) rt::NativeViewLayer::instance().remove(view.get());
    alerts.erase(it);
}

void extensionInit(void** data, FREContextInitializer* ctxInit, FREContextFinalizer* ctxFinal) {
    *data = nullptr;
    *ctxInit = contextInit;
    *ctxFinal = contextFinal;
}

void extensionFinal(void*) {}

}  // namespace

void registerCommonLibNative() {
    rt::registerNativeExtension("so.vemb.platform.commonlib", extensionInit, extensionFinal);
}

}  // namespace marbek::native
