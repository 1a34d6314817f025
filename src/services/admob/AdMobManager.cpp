/*
 * Talks to a native ad extension through one extension context and keeps script-side state: the
 * created banners by id, whether an interstitial exists, and the targeting settings. Each public
 * operation first checks isSupported and then its own preconditions, logging why when it refuses.
 * Only then does it update the kept state and call the native function by name. Status events come
 * back through onStatus, which logs them, runs auto-show, notifies the static mEventCall hook and
 * redispatches them as AdMobEvents. dispose tears the context down, so later calls find no
 * context.
 */
#include "services/admob/AdMobManager.h"

#include <cmath>

#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "rt/core/Trace.h"
#include "rt/system/Capabilities.h"
#include "rt/system/Math.h"
#include "rt/system/ResetStatic.h"
#include "rt/system/StatusEvent.h"
#include "services/admob/AdMobEvent.h"
#include "services/admob/AdMobFunctions.h"

namespace marbek {

namespace {
constexpr const char* ANE_NAME = "com.quarn.marbek.ANELib";
constexpr const char* ID_IOS = "iOS";
constexpr const char* ID_ANDROID = "Android";
// Appended after "Cannot set the <subject>" when a setting's value is refused.
constexpr const char* INCORRECT = ", an incorrect value as been passet.";

// A fresh start of the system has nobody listening to the log or the status codes.
const rt::ResetStatic resetsHooks{[] {
    AdMobManager::mtestFunction = nullptr;
    AdMobManager::mEventCall = nullptr;
}};
}  // namespace

// Both hooks are static, shared by every manager, and cleared by the reset above.
rt::FunctionPtr AdMobManager::mtestFunction;
rt::FunctionPtr AdMobManager::mEventCall;

AdMobManager::AdMobManager() = default;

// After dispose mCtx is null, so a disposed manager skips this.
AdMobManager::~AdMobManager() {
    if (mCtx && mStatusHandler) mCtx->removeEventListener(rt::StatusEvent::STATUS, mStatusHandler);
}

std::shared_ptr<AdMobManager> AdMobManager::manager() { return bridgeInstance<AdMobManager>(&AdMobManager::connect); }

void AdMobManager::connect() {
    // When the extension cannot be created, mCtx stays null and no status handler is attached.
    // Later calls then go through callContext without a context.
    mCtx = rt::ExtensionContext::createExtensionContext(ANE_NAME, rt::Value::null());
    if (!mCtx) return;
    // The handler holds the manager weakly: the context never keeps a
    // disposed manager alive.
    mStatusHandler = RT_METHOD(AdMobManager, onStatus);
    mCtx->addEventListener(rt::StatusEvent::STATUS, mStatusHandler);
}

std::shared_ptr<rt::EventDispatcher> AdMobManager::dispatcher() {
    // Made on first request and reused afterwards, so listeners added before any status arrives
    // are the ones it dispatches to.
    if (!mDispatcher) mDispatcher = std::make_shared<rt::EventDispatcher>();
    return mDispatcher;
}

void AdMobManager::log(const std::string& message) const {
    // Tracing needs verbose mode, but the test hook gets every line, as (LOG_TAG, [message]),
    // whether verbose is on or not.
    if (mVerbose) rt::traceLine(std::string("[") + LOG_TAG + "] " + LOG_TAG + " " + message);
    if (mtestFunction) mtestFunction->call({rt::Value(LOG_TAG), rt::Value(rt::Array::make({rt::Value(message)}))});
}

rt::Value AdMobManager::call(const char* name, const rt::Args& args) {
    // A supported platform whose context could not be made (or was disposed)
    // has nobody to talk to: the call is dropped with a debug line rather
    // than failing the game.
    rt::Value answer;
    // When callContext sets nothing, the default Value is returned, and isInterstitialLoaded reads
    // that as not loaded.
    callContext(mCtx, "AdMobManager", name, args, answer);
    return answer;
}

std::string AdMobManager::device() {
    // Only a found platform is cached; an empty result is worked out again on every call. A
    // manufacturer string holding both markers ends as ANDROID, since that check runs last.
    if (mDevice.empty()) {
        const std::string maker = rt::Capabilities::manufacturer();
        if (maker.find(ID_IOS) != std::string::npos) mDevice = IOS;
        if (maker.find(ID_ANDROID) != std::string::npos) mDevice = ANDROID;
    }
    return mDevice;
}

// Setters, banner operations and interstitial operations all return early with a log line when
// this is false.
bool AdMobManager::isSupported() { return !device().empty(); }

std::vector<std::string> AdMobManager::bannersNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mBannersDic) names.push_back(entry.first);
    return names;
}

const AdMobBanner* AdMobManager::banner(const std::string& id) const {
    auto it = mBannersDic.find(id);
    // The pointer stays valid only until that id is erased from mBannersDic.
    return it == mBannersDic.end() ? nullptr : &it->second;
}

void AdMobManager::dispose() {
    if (mCtx) {
        if (mStatusHandler) mCtx->removeEventListener(rt::StatusEvent::STATUS, mStatusHandler);
        mCtx->dispose();
        mCtx = nullptr;
    }
    // Runs even without a context, so a manager whose connect failed is released too.
    releaseBridge(this);
}

// ---- setters

// The log texts of one targeting setting. `subject` completes "Cannot set the ..."
// and `label` "Native ... Call Performed!"; `rule` tails a refused value's line.
struct AdMobManager::SettingText {
    const char* subject;
    const char* label;
    const char* function;
    const char* rule = " Please use the public constant values available in AdMobManager";
    const char* unsupportedEnd = "";
};

// One targeting setting: kept and forwarded when the platform has the
// extension and the value is acceptable; otherwise a log line says why not
// and the kept value stays as it was.
template <class T>
void AdMobManager::applySetting(const SettingText& text, bool acceptable, T& kept, const T& value,
                                const rt::Value& sent) {
    const std::string head = std::string("Cannot set the ") + text.subject;
    // These returns work because log returns void. For gender(4), the platform is supported but 4
    // fails 0..3, so the log line is head + INCORRECT + the default rule, and mGender keeps its
    // value.
    if (!isSupported()) return log(head + ", the extension is not supported or not initialized" + text.unsupportedEnd);
    if (!acceptable) return log(head + INCORRECT + text.rule);
    kept = value;
    // The kept value is set before this log, so verbose(true) traces its own line and
    // verbose(false) does not.
    log(std::string("Native ") + text.label + " Call Performed!");
    call(text.function, {sent});
}

void AdMobManager::operationMode(bool value) {
    applySetting({"operatioon Mode", "SetMode", AdMobFunctions::SET_MODE}, true, mOperationMode, value, value);
}

void AdMobManager::verbose(bool value) {
    applySetting({"verbose Mode", "SetVerbose", AdMobFunctions::SET_VERBOSE, "", "."}, true, mVerbose, value, value);
}

void AdMobManager::testDeviceID(const OptString& value) {
    // Both nullopt and an empty string are refused; a nonempty id is stored and sent as a string
    // Value.
    applySetting({"Test Device ID", "setTestDeviceID", AdMobFunctions::SET_TEST_DEVICE_ID}, value && !value->empty(),
                 mTestDeviceID, value, value ? rt::Value(*value) : rt::Value());
}

void AdMobManager::gender(int value) {
    applySetting({"Gender", "SetGender", AdMobFunctions::SET_GENDER}, value >= 0 && value <= 3, mGender, value, value);
}

void AdMobManager::birthYear(int value) {
    // The bounds are inclusive: 1910 and 2012 pass, and 2013 is refused.
    applySetting({"Birth Year", "SetBirthYear", AdMobFunctions::SET_BIRTHYEAR,
                  " The allow value are only Form: 1910 To: 2012"},
                 value >= 1910 && value <= 2012, mBirthYear, value, value);
}

void AdMobManager::birthMonth(int value) {
    applySetting({"Birth Month", "SetBirthMonth", AdMobFunctions::SET_BIRTHMONTH,
                  " The allow value are only Form: 1 To: 12"},
                 value >= 1 && value <= 12, mBirthMonth, value, value);
}

void AdMobManager::birthDay(int value) {
    applySetting({"Birth Day", "SetBirthDay", AdMobFunctions::SET_BIRTHDAY, " The allow value are only Form: 1 To: 31"},
                 value >= 1 && value <= 31, mBirthDay, value, value);
}

void AdMobManager::isCDT(bool value) {
    applySetting({"tag For Child Directed Treatment", "SetCDT", AdMobFunctions::SET_CDT}, true, mIsCDT, value, value);
}

// ---- banners

void AdMobManager::validateTestMode() {
    // Only writes warnings: in test mode a missing or blank test device id never stops the create
    // that called this.
    if (mOperationMode == PROD_MODE) return;
    if (!mTestDeviceID || mTestDeviceID->empty()) {
        log(!mTestDeviceID ? "IMPORTANT ALLER: You are using the Test mode, however a test device id was not given!"
                           : "IMPORTANT ALLER: You are using the Test mode, however a test device id is blank!");
        log("Please set the proprierty '.testDeviceID' correctly, in the current state google will register the "
            "impression done by the device");
        log("and you may risk to have your account banned!");
        return;
    }
    log("Test Mode correctly running on device: " + *mTestDeviceID);
}

// The ad unit id given, else the common one; nullopt when neither is set
// (an empty id counts as not set).
AdMobManager::OptString AdMobManager::idOrCommon(const OptString& given, const OptString& common) {
    // For a given "" and a common "x", "x" is returned; when both are empty, nullopt is returned.
    if (given && !given->empty()) return given;
    if (common && !common->empty()) return common;
    return std::nullopt;
}

// The id a new banner takes: the one asked for, or a free generated one when
// none is asked for. A taken id is refused with a log line (nullopt).
AdMobManager::OptString AdMobManager::newBannerId(const OptString& bannerId) const {
    // A generated id is never refused, because getBannerId draws until it finds a free one.
    if (!bannerId || bannerId->empty()) return getBannerId();
    if (!mBannersDic.count(*bannerId)) return bannerId;
    log("Cannot create the banner, the a banner with the same id already exist");
    return std::nullopt;
}

void AdMobManager::createBanner(int adSize, int adPosition, const OptString& bannerId, const OptString& adMobIdIn,
                                bool autoShow) {
    if (!isSupported()) return log("Cannot create the banner, the extension is not supported");
    OptString adMobId = adMobIdIn ? adMobIdIn : mBannersAdMobId;  // an empty id counts as given here
    if (!adMobId)
        return log("Cannot create the banner, the AdMobId is not set. Please pass an Id during banner creation or set "
                   "the common Id");
    const OptString id = newBannerId(bannerId);
    if (!id) return;
    validateTestMode();
    // The record is stored before the native call, so a BANNER_LOADED status for this id can find
    // it and honour autoShow. The position goes in as a one-element list, which AdMobBanner reads
    // as the anchor.
    mBannersDic.insert_or_assign(
        *id, AdMobBanner(adSize, AdMobBanner::POS_RELATIVE, {double(adPosition)}, *id, *adMobId, autoShow));
    log("Native CreateBanner Call Performed!");
    // The argument order is the native protocol: id, ad unit id, size, position type, anchor.
    call(AdMobFunctions::BANNER_CREATE, {*id, *adMobId, adSize, AdMobBanner::POS_RELATIVE, adPosition});
}

void AdMobManager::createBannerAbsolute(int adSize, double posX, double posY, const OptString& bannerId,
                                        const OptString& adMobIdIn, bool autoShow) {
    if (!isSupported()) return log("Cannot create the banner, the extension is not supported");
    // Unlike createBanner, an empty given ad unit id falls back to the common one here.
    const OptString adMobId = idOrCommon(adMobIdIn, mBannersAdMobId);
    if (!adMobId)
        return log("Cannot create the banner, the AdMobId is not set. Please pass an Id during banner creation or set "
                   "the common Id");
    const OptString id = newBannerId(bannerId);
    if (!id) return;
    validateTestMode();
    mBannersDic.insert_or_assign(*id,
                                 AdMobBanner(adSize, AdMobBanner::POS_ABSOLUTE, {posX, posY}, *id, *adMobId, autoShow));
    log("Native CreateBanner Call Performed!");
    // Same order as createBanner, with x and y in place of the anchor.
    call(AdMobFunctions::BANNER_CREATE_ABSOLUTE, {*id, *adMobId, adSize, AdMobBanner::POS_ABSOLUTE, posX, posY});
}

namespace {
struct BannerVerbText {
    const char* word;      // "Cannot <word> the banner, ..."
    const char* label;     // "Native <label> Call Performed!"
    const char* function;  // the native call
};
// In the order of BannerVerb.
constexpr BannerVerbText kBannerVerbs[] = {
    {"show", "ShowBanner", AdMobFunctions::BANNER_SHOW},
    {"hide", "HideBanner", AdMobFunctions::BANNER_HIDE},
    {"remove", "RemoveBanner", AdMobFunctions::BANNER_REMOVE},
};
}  // namespace

void AdMobManager::bannerOperation(BannerVerb verb, const OptString& bannerId) {
    // The verb's underlying value indexes kBannerVerbs, so a new BannerVerb needs its row added at
    // the same position.
    const BannerVerbText& text = kBannerVerbs[static_cast<int>(verb)];
    const std::string head = std::string("Cannot ") + text.word + " the banner, ";
    if (!isSupported()) return log(head + "the extension is not supported");
    // Only nullopt is refused here. An empty string fails at the lookup below, since no creation
    // path stores an empty id.
    if (!bannerId) return log(head + "the given banner id is invalid");
    if (!mBannersDic.count(*bannerId)) return log(head + "there is no banner created for the given id");
    // Erased before the native call, so a later status naming this id finds no record.
    if (verb == BannerVerb::Remove) mBannersDic.erase(*bannerId);
    log(std::string("Native ") + text.label + " Call Performed!");
    call(text.function, {*bannerId});
}

void AdMobManager::everyBanner(BannerVerb verb) {
    // This check gives one line for the whole batch; each bannerOperation checks again.
    if (!isSupported())
        return log(std::string("Cannot ") + kBannerVerbs[static_cast<int>(verb)].word +
                   " the banners, the extension is not supported");
    for (const auto& id : bannersNames()) bannerOperation(verb, id);  // walks a copy of the ids
}

void AdMobManager::showBanner(const OptString& bannerId) { bannerOperation(BannerVerb::Show, bannerId); }
void AdMobManager::hideBanner(const OptString& bannerId) { bannerOperation(BannerVerb::Hide, bannerId); }
void AdMobManager::removeBanner(const OptString& bannerId) { bannerOperation(BannerVerb::Remove, bannerId); }
void AdMobManager::showAllBanner() { everyBanner(BannerVerb::Show); }
void AdMobManager::hideAllBanner() { everyBanner(BannerVerb::Hide); }
void AdMobManager::removeAllBanner() { everyBanner(BannerVerb::Remove); }

// ---- the interstitial

void AdMobManager::createInterstitial(const OptString& adMobIdIn, bool autoShow) {
    if (!isSupported()) return log("Cannot create the Interstitial, the extension is not supported");
    // Only one interstitial exists at a time; the flag is cleared only by removeInterstitial.
    if (mIsInterstitialCreated)
        return log("Cannot create the Interstitial, An Interstitial has already been created");
    const OptString adMobId = idOrCommon(adMobIdIn, mInterstitialAdMobId);
    if (!adMobId)
        return log("Cannot create the Interstitial, the AdMobId is not set. Please pass an Id during Interstitial "
                   "creation or set the common Id");
    validateTestMode();
    // Both flags are set before the native call and are kept whatever it answers.
    mIsInterstitialCreated = true;
    mInterstitialAutoShow = autoShow;
    log("Native CreateInterstitial Call Performed!");
    call(AdMobFunctions::INTERSTITIAL_CREATE, {*adMobId});
}

void AdMobManager::cacheInterstitial(const OptString& adMobIdIn) {
    if (!isSupported()) return log("Cannot cache the Interstitial, the extension is not supported");
    const OptString adMobId = idOrCommon(adMobIdIn, mInterstitialAdMobId);
    if (!adMobId)
        return log("Cannot cache the Interstitial, the AdMobId is not set. Please pass an Id during Interstitial "
                   "creation or set the common Id");
    // An interstitial made here has autoShow off, so onStatus does not show it when it loads.
    // createInterstitial gets the already resolved id and repeats its own checks.
    if (!mIsInterstitialCreated) {
        log("The Interstitial was not available, an Interstitial will be created");
        createInterstitial(adMobId, false);
    }
    log("Native CacheInterstitial Call Performed!");
    call(AdMobFunctions::INTERSTITIAL_CACHE, {*adMobId});
}

bool AdMobManager::isInterstitialLoaded() {
    if (!isSupported()) {
        log("The Interstitial is not ready, and will not be ready, since the extension is not supported");
        return false;
    }
    if (!mIsInterstitialCreated) {
        log("The Interstitial is not ready, and will not be ready, since the Interstitial was never created");
        return false;
    }
    log("Native isInterstitialLoaded Call Performed!");
    // Asks the native side each time; nothing about loading is kept here.
    const rt::Value answer = call(AdMobFunctions::INTERSTITIAL_IS_LOADED);
    return answer.isBool() && answer.boolValue();
}

void AdMobManager::showInterstitial() {
    if (!isSupported()) return log("Cannot show the Interstitial, the extension is not supported!");
    if (!mIsInterstitialCreated) return log("Cannot show the Interstitial, the Interstitial has not yet been created!");
    // This check makes its own native isInterstitialLoaded call before the show call.
    if (!isInterstitialLoaded()) return log("Cannot show the Interstitial, the Interstitial is not yet ready!");
    log("Native ShowInterstitial Call Performed!");
    call(AdMobFunctions::INTERSTITIAL_SHOW);
}

void AdMobManager::removeInterstitial() {
    if (!isSupported()) return log("Cannot destroy the Interstitial, the extension is not supported");
    if (!mIsInterstitialCreated) return log("Cannot destroy the Interstitial, The Interstitial has not been created yet");
    log("Native removeInterstitial Call Performed!");
    call(AdMobFunctions::INTERSTITIAL_REMOVE);
    // Cleared only after the native remove, and cleared even though its answer is not read, so a
    // later create is accepted.
    mIsInterstitialCreated = false;
    mInterstitialAutoShow = false;
}

// ---- ids

int AdMobManager::randomRange(int minNum, int maxNum) {
    // Inclusive at both ends for random() below 1. For 0..1000000 and random() = 0.5: 0 +
    // floor(0.5 × 1000001) = 500000.
    return minNum + static_cast<int>(std::floor(rt::Math::random() * (maxNum - minNum + 1)));
}

// For 500000 this gives "BannerID500000".
std::string AdMobManager::generateBannerId() { return "BannerID" + std::to_string(randomRange(0, 1000000)); }

std::string AdMobManager::getBannerId() const {
    std::string id = generateBannerId();
    while (!mBannersDic.empty() && mBannersDic.count(id)) id = generateBannerId();
    return id;
}

// ---- status events

void AdMobManager::onStatus(rt::StatusEvent& event) {
    // hook marks the codes forwarded to mEventCall: the four interstitial loaded, failed, opened
    // and closed codes, and no banner or left-application code.
    struct Known {
        const char* code;
        const char* line;
        bool hook;
    };
    static const Known known[] = {
        {AdMobEvent::BANNER_LOADED, "Event Recieved: Banner Loaded!", false},
        {AdMobEvent::BANNER_FAILED_TO_LOAD, "Event Recieved: Banner Failed to Load!", false},
        {AdMobEvent::BANNER_AD_OPENED, "Event Recieved: Banner Ad Opened!", false},
        {AdMobEvent::BANNER_AD_CLOSED, "Event Recieved: Banner Ad Closed!", false},
        {AdMobEvent::BANNER_LEFT_APPLICATION, "Event Recieved: Banner Has left the Application!", false},
        {AdMobEvent::INTERSTITIAL_LOADED, "Event Recieved: Interstitial Loaded!", true},
        {AdMobEvent::INTERSTITIAL_FAILED_TO_LOAD, "Event Recieved: Interstitial Failed to Load!", true},
        {AdMobEvent::INTERSTITIAL_AD_OPENED, "Event Recieved: Interstitial Ad Opened!", true},
        {AdMobEvent::INTERSTITIAL_AD_CLOSED, "Event Recieved: Interstitial Ad Closed!", true},
        {AdMobEvent::INTERSTITIAL_LEFT_APPLICATION, "Event Recieved: Interstitial Has left the Application!", false},
    };
    const std::string code = event.code;
    const std::string level = event.level;
    // A code not in the table matches nothing, so it gets no log, no hook call and no dispatch.
    for (const Known& k : known) {
        if (code != k.code) continue;
        log(k.line);
        // Banner auto-show is driven by the record kept at creation, with level naming the banner
        // id.
        if (code == AdMobEvent::BANNER_LOADED) {
            // A level that names no record (a banner already removed) has nothing to show.
            if (const AdMobBanner* record = banner(level); record && record->autoShow()) showBanner(level);
        }
        if (k.hook && mEventCall) mEventCall->call({rt::Value(code)});
        auto evt = std::make_shared<AdMobEvent>(code, level);
        // Auto-show runs before the dispatch, so listeners get INTERSTITIAL_LOADED after the show
        // request has been made. Only an interstitial created with autoShow on is shown here.
        if (code == AdMobEvent::INTERSTITIAL_LOADED && mInterstitialAutoShow) showInterstitial();
        dispatcher()->dispatchEvent(evt);
        return;
    }
}

}  // namespace marbek
