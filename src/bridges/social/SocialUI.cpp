/*
 * Implements the share-sheet bridge. Support is decided once per run from the OS string and cached
 * in a struct that a ResetStatic clears on restart. On a supported device, make checks the service
 * type, creates the object's own context, subscribes statusEventHandler, and asks the native side
 * to build the compose view. addImage, addURL, setMessage and clear go through callBool, and
 * launch shows the sheet. The outcome arrives later as a status event, which is turned into
 * complete, cancel or error.
 */
#include "bridges/social/SocialUI.h"

#include "bridges/common/BridgeCall.h"
#include "bridges/social/SocialServiceType.h"
#include "rt/core/Errors.h"
#include "rt/system/Capabilities.h"
#include "rt/system/ErrorEvent.h"
#include "rt/system/ResetStatic.h"
#include "rt/system/StatusEvent.h"

namespace marbek {

namespace {

struct SupportCache {
    bool m_isSupportedInitialized = false;
    bool m_isSupported = false;
};

// A function-local static exists before first use, so the reset lambda below can reach it at any
// point.
SupportCache& supportCache() {
    static SupportCache cache;
    return cache;
}

// A fresh start of the system asks the device afresh.
const rt::ResetStatic resetsSupport{[] { supportCache() = SupportCache{}; }};

}  // namespace

bool SocialUI::isSupported() {
    SupportCache& cache = supportCache();
    if (cache.m_isSupportedInitialized) return cache.m_isSupported;
    // The flag is set before the checks, so every early return below also fixes the cached answer.
    cache.m_isSupportedInitialized = true;
    const std::string os = rt::Capabilities::os();
    if (os.find("iPhone") == std::string::npos) return cache.m_isSupported = false;
    // For example, "iPhone OS 6.1.3" has "OS" at 7, so the rest starts at 10 as "6.1.3". Its first
    // three characters "6.1" give 6.1, which is at least 6, so the device is supported.
    const size_t at = os.find("OS");
    if (at == std::string::npos) return cache.m_isSupported = false;
    // The guard keeps substr from starting past the end when the string stops right after "OS".
    const std::string rest = at + 3 <= os.size() ? os.substr(at + 3) : std::string();
    const double version = rt::stringToNumber(rest.substr(0, 3));
    return cache.m_isSupported = version >= 6;  // NaN compares false
}

bool SocialUI::validateServiceType(const std::string& serviceType) {
    return serviceType == SocialServiceType::FACEBOOK || serviceType == SocialServiceType::SINAWEIBO ||
           serviceType == SocialServiceType::TWITTER;
}

std::shared_ptr<SocialUI> SocialUI::make(const std::string& serviceType) {
    auto share = std::make_shared<SocialUI>();
    // On an unsupported device the object comes back with no context and no type, and the service
    // type is not checked.
    if (!isSupported()) return share;
    if (!validateServiceType(serviceType)) throw rt::ArgumentError("Unsupported social service type " + serviceType, 1);
    share->m_serviceType = serviceType;
    share->m_extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, CONTEXT_TYPE);
    // With a null context no listener is added, but buildComposeView is still passed to
    // callContext.
    if (share->m_extensionContext)
        share->m_extensionContext->addEventListener(rt::StatusEvent::STATUS, rt::method(share, &SocialUI::statusEventHandler));
    rt::Value ignored;
    callContext(share->m_extensionContext, "SocialUI", "buildComposeView", {rt::Value(serviceType)}, ignored);
    return share;
}

bool SocialUI::callBool(const char* function, const rt::Args& args) {
    rt::Value answer;
    if (!callContext(m_extensionContext, "SocialUI", function, args, answer)) return false;
    // A failed call or any answer that is not a boolean counts as false.
    return answer.isBool() && answer.boolValue();
}

bool SocialUI::addImage(const std::shared_ptr<rt::BitmapData>& image) {
    if (!isSupported()) return false;
    const bool ok = callBool("addImage", {rt::Value(image)});
    // The flag is set only on success, because clear sends these flags to the native side.
    if (ok) m_hasImage = true;
    return ok;
}

bool SocialUI::addURL(const std::string& url) {
    if (!isSupported()) return false;
    const bool ok = callBool("addURL", {rt::Value(url)});
    if (ok) m_hasURL = true;
    return ok;
}

bool SocialUI::setMessage(const std::string& message) {
    if (!isSupported()) return false;
    return callBool("setMessage", {rt::Value(message)});
}

bool SocialUI::clear() {
    if (!isSupported()) return false;
    const bool ok = callBool("clear", {rt::Value(m_hasImage), rt::Value(m_hasURL)});
    // Both flags are reset only when the native side confirms the clear.
    if (ok) m_hasImage = m_hasURL = false;
    return ok;
}

void SocialUI::launch() {
    if (!isSupported()) return;
    rt::Value ignored;
    callContext(m_extensionContext, "SocialUI", "launch", {}, ignored);
}

void SocialUI::statusEventHandler(const rt::Value& value) {
    auto status = value.as<rt::StatusEvent>();
    if (!status) return;
    const std::string& code = status->code;
    if (code == "MessageDialogFinishedEvent") {
        dispatchEvent(std::make_shared<rt::Event>(rt::Event::COMPLETE));
    } else if (code == "MessageDialogCancelledEvent") {
        dispatchEvent(std::make_shared<rt::Event>(rt::Event::CANCEL));
    } else if (code == "MessageAccoutNotReady") {
        dispatchEvent(std::make_shared<rt::ErrorEvent>(rt::ErrorEvent::ERROR, false, false,
                                                       "Account not configured for " + m_serviceType, 1));
    } else if (code == "MessageDialogFailedEvent") {
        dispatchEvent(std::make_shared<rt::ErrorEvent>(rt::ErrorEvent::ERROR, false, false,
                                                       "Failed to get a response", 2));
    }
}

}  // namespace marbek
