/*
 * The native side of the ad extension. The context initializer gives the runtime the table of
 * named functions and resets the shared state. Each named function reads its arguments, logs when
 * verbose, and acts either on banners kept by id in the state's map or on the single current
 * interstitial. getRequest builds every ad request from the targeting and mode values the setters
 * left in the state, so only setters called before a create affect that ad. The context finalizer
 * removes every stored banner, drops the interstitial and forgets the context.
 */
#include "native/admob/AdMobAne.h"

#include <vector>

#include "native/admob/AdMobBanner.h"
#include "native/admob/AdMobInterstitial.h"
#include "rt/core/Trace.h"
#include "native/admob/WarningAlert.h"

namespace marbek::admob {

namespace {

constexpr const char* TAG = "[MarbekAdsNative]";

const uint8_t* u8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

// Reader A: only a string object gives a text.
std::optional<std::string> objectToString(FREObject object) {
    FREObjectType type = FRE_TYPE_NULL;
    // The type is checked first, so only a string object reaches the UTF-8 read; any other type
    // gives nothing.
    if (FREGetObjectType(object, &type) != FRE_OK || type != FRE_TYPE_STRING) return std::nullopt;
    uint32_t length = 0;
    const uint8_t* text = nullptr;
    if (FREGetObjectAsUTF8(object, &length, &text) != FRE_OK || !text) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text), length);
}

// Reader B: the text, or empty when the object holds none.
std::string readString(FREObject object) {
    uint32_t length = 0;
    const uint8_t* text = nullptr;
    // Unlike objectToString, this does not check the type. Any object the UTF-8 read accepts gives
    // its text, and a failed read gives the empty string.
    if (FREGetObjectAsUTF8(object, &length, &text) != FRE_OK || !text) return {};
    return std::string(reinterpret_cast<const char*>(text), length);
}

// Reader C: a whole number 0..4294967295; `value` starts at 0.
bool readUint(FREObject object, uint32_t& value) {
    uint32_t v = 0;
    // On failure `value` keeps its old contents, so callers that start it at 0 read a missing or
    // non-numeric argument as 0.
    const bool ok = FREGetObjectAsUint32(object, &v) == FRE_OK;
    if (ok) value = v;
    return ok;
}

// Reader D.
bool readBool(FREObject object, bool& value) {
    uint32_t v = 0;
    // On failure `value` is left unchanged, so the mode switches keep their earlier setting.
    if (FREGetObjectAsBool(object, &v) != FRE_OK) return false;
    value = v != 0;
    return true;
}

// An index at or past argc gives a null object instead of reading past the end of argv.
FREObject arg(uint32_t argc, FREObject argv[], uint32_t i) { return i < argc ? argv[i] : nullptr; }

// The texts the verbose log uses for a switch and for a gender code.
std::string NSStringFromBOOL(bool b) { return b ? "Yes" : "No"; }
// Only codes 1 and 2 have names here, whereas getRequest targets any nonzero code other than 1 as
// female.
std::string NSStringFromGender(unsigned g) { return g == 1 ? "Male" : g == 2 ? "Female" : "Unknown"; }

// ---- internal functions

std::shared_ptr<AdMobBanner> getStoredBanner(const std::string& id) {
    Log("getStoredBanner");
    Log("Got something?");
    auto& map = state().mBannersMap;
    // No banner is found before the context initializer creates the map, or after the finalizer
    // resets it.
    if (!map) return nullptr;
    auto it = map->find(id);
    if (it == map->end()) return nullptr;
    Log("has Object!");
    return it->second;
}

void addStoredBanner(const std::shared_ptr<AdMobBanner>& banner, const std::string& id) {
    Log("addStoredBanner");
    auto& map = state().mBannersMap;
    // The map is created on demand, so a banner stored before the context initializer still has
    // somewhere to go.
    if (!map) map.emplace();
    // An id stored again replaces the entry; the earlier banner is taken off
    // the screen rather than left there with nobody to reach it.
    if (auto it = map->find(id); it != map->end() && it->second != banner) it->second->remove();
    (*map)[id] = banner;
}

void removeStoredBanner(const std::string& id) {
    Log("removeStoredBanner");
    if (auto& map = state().mBannersMap) map->erase(id);
}

void setupBanner(const std::shared_ptr<AdMobBanner>& b, FREContext ctx, const std::string& id,
                 const std::string& adMobId, AdSize size, uint32_t positionType) {
    Log("Setting Banner Proprierty");
    b->context = ctx;
    // The request is built now, from the targeting and mode state at creation time; later setters
    // do not change this banner.
    b->adMobRequest = getRequest();
    b->bannerId = id;
    Log("Set Banner Id: " + id);
    b->adMobId = adMobId;
    Log("Set Admob Id: " + maskedId(adMobId));
    b->adMobSize = size;
    // Values above 255 are cut to their low byte by the narrowing cast; for example, 258 becomes
    // 2.
    b->positionType = static_cast<uint8_t>(positionType);
    Log("Set Position Type: " + std::to_string(b->positionType));
}

void createBanner(FREContext ctx, const std::string& id, const std::string& adMobId, AdSize size, uint32_t positionType,
                  uint32_t anchor) {
    Log("Called createBanner");
    auto b = std::make_shared<AdMobBanner>();
    setupBanner(b, ctx, id, adMobId, size, positionType);
    b->relPosition = static_cast<uint8_t>(anchor);
    Log("Set Position Anchor Type: " + std::to_string(b->relPosition));
    // Stored before create() runs, replacing and taking down any banner already kept under this
    // id.
    addStoredBanner(b, id);
    Log("Creating the Banner...");
    b->create();
}

void createBannerAbsolute(FREContext ctx, const std::string& id, const std::string& adMobId, AdSize size,
                          uint32_t positionType, uint32_t x, uint32_t y) {
    Log("Called createBannerAbsolute");
    auto b = std::make_shared<AdMobBanner>();
    setupBanner(b, ctx, id, adMobId, size, positionType);
    // x and y are cut to 16 bits, so 70000 becomes 4464.
    b->absPositionX = static_cast<uint16_t>(x);
    Log("Set Absolute x Position: " + std::to_string(b->absPositionX));
    b->absPositionY = static_cast<uint16_t>(y);
    Log("Set Absolute y Position: " + std::to_string(b->absPositionY));
    addStoredBanner(b, id);
    Log("Creating the Banner...");
    b->create();
}

void removeBanner(const std::string& id) {
    Log("Called removeBanner");
    Log("Given Banner Id: " + id);
    Log("Removing the Banner...");
    // The banner is taken off the screen before its entry is erased; an unknown id erases nothing.
    if (auto b = getStoredBanner(id)) b->remove();
    removeStoredBanner(id);
}

// ---- the native functions

FREObject FRECreateBanner(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Log("Called FRECreateBanner");
    // Here the ids must be string objects, and any other argument type reads as an empty id. The
    // absolute variant instead accepts any object whose text can be read.
    const std::string id = objectToString(arg(argc, argv, 0)).value_or("");
    const std::string adMobId = objectToString(arg(argc, argv, 1)).value_or("");
    uint32_t size = 0, positionType = 0, anchor = 0;
    // Numbers that are not read stay 0, so a call with only the two ids gives size code 0,
    // position type 0 and anchor 0.
    readUint(arg(argc, argv, 2), size);
    readUint(arg(argc, argv, 3), positionType);
    readUint(arg(argc, argv, 4), anchor);
    Log("Given Banner Id: " + id);
    Log("Given AdMob Id: " + maskedId(adMobId));
    Log("Given AdSize type: " + std::to_string(size));
    Log("Given Position Type: " + std::to_string(positionType));
    Log("Given Position Anchor type: " + std::to_string(anchor));
    // adSizeForCode maps codes outside 0..7 to the same size as code 0.
    createBanner(ctx, id, adMobId, adSizeForCode(size), positionType, anchor);
    return nullptr;
}

FREObject FRECreateBannerAbsolute(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Log("Called FRECreateBannerAbsolute");
    const std::string id = readString(arg(argc, argv, 0));
    const std::string adMobId = readString(arg(argc, argv, 1));
    uint32_t size = 0, positionType = 0, x = 0, y = 0;
    readUint(arg(argc, argv, 2), size);
    readUint(arg(argc, argv, 3), positionType);
    readUint(arg(argc, argv, 4), x);
    readUint(arg(argc, argv, 5), y);
    Log("Given Banner Id: " + id);
    Log("Given AdMob Id: " + maskedId(adMobId));
    Log("Given AdSize type: " + std::to_string(size));
    Log("Given Position Type: " + std::to_string(positionType));
    Log("Given Absolute x Position: " + std::to_string(x));
    Log("Given Absolute y Position: " + std::to_string(y));
    createBannerAbsolute(ctx, id, adMobId, adSizeForCode(size), positionType, x, y);
    return nullptr;
}

FREObject FREShowBanner(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Called FREShowBanner");
    const std::string id = readString(arg(argc, argv, 0));
    Log("Given Banner Id: " + id);
    Log("Called showBanner");
    Log("Given Banner Id: " + id);
    auto b = getStoredBanner(id);
    Log("Showing the Banner...");
    if (b) b->show();
    return nullptr;
}

FREObject FREHideBanner(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Called FREHideBanner");
    const std::string id = readString(arg(argc, argv, 0));
    Log("Given Banner Id: " + id);
    Log("Called hideBanner");
    Log("Given Banner Id: " + id);
    auto b = getStoredBanner(id);
    Log("Hiding the Banner...");
    if (b) b->hide();
    return nullptr;
}

FREObject FRERemoveBanner(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Called FRERemoveBanner");
    const std::string id = readString(arg(argc, argv, 0));
    Log("Given Banner Id: " + id);
    removeBanner(id);
    return nullptr;
}

FREObject FRECreateInterstitial(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Log("Called FRECreateInterstitial");
    const std::string adMobId = readString(arg(argc, argv, 0));
    Log("Given interstitial Id: " + maskedId(adMobId));
    Log("Called createInterstitial");
    // A controller replaced here is dropped: its pending load is cancelled
    // and it can no longer touch the current slot or the context.
    auto inter = std::make_shared<AdMobInterstitial>();
    // Stored before create() runs, so this controller is already the one clearInterstitialInstance
    // compares against.
    state().mInterstitialAd = inter;
    inter->context = ctx;
    inter->adMobRequest = getRequest();
    inter->adMobId = adMobId;
    Log("Set Admob Id: " + maskedId(adMobId));
    inter->create();
    return nullptr;
}

FREObject FRERemoveInterstitial(FREContext, void*, uint32_t, FREObject[]) {
    Log("Called FRERemoveInterstitial");
    Log("Called removeInterstitial");
    // With no current interstitial, the call does nothing beyond logging.
    if (auto inter = state().mInterstitialAd) {
        Log("Removing...");
        inter->remove();
    }
    return nullptr;
}

FREObject FREShowInterstitial(FREContext, void*, uint32_t, FREObject[]) {
    Log("Called FREShowInterstitial");
    Log("Called showInterstitial");
    if (auto inter = state().mInterstitialAd) {
        Log("Showing...");
        inter->show();
    }
    return nullptr;
}

FREObject FRECacheInterstitial(FREContext, void*, uint32_t, FREObject[]) {
    Log("Called FRECacheInterstitial");
    Log("Called cacheInterstitial");
    if (auto inter = state().mInterstitialAd) {
        Log("Chaching...");
        inter->cache();
    }
    return nullptr;
}

FREObject FREIsInterstitialLoaded(FREContext, void*, uint32_t, FREObject[]) {
    Log("Called FREIsInterstitialLoaded");
    // Reports the flag held in the shared state, whatever was last written to
    // mIsInterstitialLoaded, without asking the controller.
    const bool loaded = state().mIsInterstitialLoaded;
    Log(std::string("Will return Value: ") + (loaded ? "1" : "0"));
    FREObject result = nullptr;
    // If the conversion fails, the caller gets null instead of a Boolean.
    if (FRENewObjectFromBool(loaded, &result) != FRE_OK) {
        Log("The returning value was not converted properly");
        return nullptr;
    }
    return result;
}

FREObject FRESetMode(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Production Mode");
    // A missing or non-Boolean argument leaves production mode as it was.
    readBool(arg(argc, argv, 0), state().mProdMode);
    Log("Is Production Mode " + NSStringFromBOOL(state().mProdMode));
    return nullptr;
}

FREObject FRESetTestDeviceId(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Test Device ID");
    // Always stores a test device id, the empty string when the argument holds no text. getRequest
    // then adds it to every test request, even when it is empty.
    state().mTestDeviceID = readString(arg(argc, argv, 0));
    Log("Given Test Device ID: " + *state().mTestDeviceID);
    return nullptr;
}

FREObject FRESetVerbose(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Verbose Mode");
    readBool(arg(argc, argv, 0), state().mVerbose);
    Log("Is Verbose Mode " + NSStringFromBOOL(state().mVerbose));
    return nullptr;
}

FREObject FRESetGender(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Gender");
    uint32_t v = 0;
    // Only the low byte is kept, so 257 stores 1.
    if (readUint(arg(argc, argv, 0), v)) state().mGender = static_cast<uint8_t>(v);
    Log("Gender Set: " + NSStringFromGender(state().mGender));
    return nullptr;
}

FREObject FRESetBirthYear(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Birth Year");
    uint32_t v = 0;
    if (readUint(arg(argc, argv, 0), v)) state().mBirthYear = static_cast<uint16_t>(v);
    Log("Birth Year Set: " + std::to_string(state().mBirthYear));
    return nullptr;
}

FREObject FRESetBirthMonth(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Birth Month");
    uint32_t v = 0;
    if (readUint(arg(argc, argv, 0), v)) state().mBirthMonth = static_cast<uint8_t>(v);
    Log("Birth Month Set: " + std::to_string(state().mBirthMonth));
    return nullptr;
}

FREObject FRESetBirthDay(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Birth Day");
    uint32_t v = 0;
    if (readUint(arg(argc, argv, 0), v)) state().mBirthDay = static_cast<uint8_t>(v);
    Log("Birth Day Set: " + std::to_string(state().mBirthDay));
    return nullptr;
}

FREObject FRESetCDT(FREContext, void*, uint32_t argc, FREObject argv[]) {
    Log("Setting Tag For Child Directed Treatment");
    // The child-directed tag can be switched off again here; getRequest adds it only while mIsCDT
    // is true.
    readBool(arg(argc, argv, 0), state().mIsCDT);
    Log("Is Tag For Child Directed Treatment: " + NSStringFromBOOL(state().mIsCDT));
    return nullptr;
}

FREObject FREShowMessage(FREContext, void*, uint32_t argc, FREObject argv[]) {
    // Three texts, each empty when its argument is missing or not a string, go to showWarningAlert
    // in argument order.
    showWarningAlert(objectToString(arg(argc, argv, 0)).value_or(""),
                        objectToString(arg(argc, argv, 1)).value_or(""),
                        objectToString(arg(argc, argv, 2)).value_or(""));
    return nullptr;
}

// Each entry pairs the name the script side calls with its function. The data slot is null,
// matching the void* parameter that every function ignores.
#define MARBEK_FN(name, fn) {u8(name), nullptr, &fn}
// The table is static, so the pointer handed to the runtime stays valid for the life of the
// program.
const FRENamedFunction kFunctions[] = {
    MARBEK_FN("createBanner", FRECreateBanner),
    MARBEK_FN("createBannerAbsolute", FRECreateBannerAbsolute),
    MARBEK_FN("showBanner", FREShowBanner),
    MARBEK_FN("hideBanner", FREHideBanner),
    MARBEK_FN("removeBanner", FRERemoveBanner),
    MARBEK_FN("createInterstitial", FRECreateInterstitial),
    MARBEK_FN("removeInterstitial", FRERemoveInterstitial),
    MARBEK_FN("showInterstitial", FREShowInterstitial),
    MARBEK_FN("cacheInterstitial", FRECacheInterstitial),
    MARBEK_FN("isInterstitialLoaded", FREIsInterstitialLoaded),
    MARBEK_FN("setMode", FRESetMode),
    MARBEK_FN("setTestDeviceID", FRESetTestDeviceId),
    MARBEK_FN("setVerbose", FRESetVerbose),
    MARBEK_FN("setGender", FRESetGender),
    MARBEK_FN("setBirthYear", FRESetBirthYear),
    MARBEK_FN("setBirthMonth", FRESetBirthMonth),
    MARBEK_FN("setBirthDay", FRESetBirthDay),
    MARBEK_FN("setCDT", FRESetCDT),
    MARBEK_FN("showWaing", FREShowMessage),
};
#undef MARBEK_FN

}  // namespace

AdMobState& state() {
    // A function-local static gives one state for the whole program, built on first use and shared
    // by Log, the setters and the banner and interstitial code.
    static AdMobState s;
    return s;
}

void Log(const std::string& message) {
    // Logging stays off until setVerbose turns it on, and each context initializer turns it off
    // again.
    if (state().mVerbose) rt::traceLine(std::string(TAG) + " " + message);
}

std::string maskedId(const std::string& id) {
    if (id.empty()) return "(none)";
    // Only the first three characters and the length are logged; a 38-character id logs as those
    // three characters followed by "…(38 chars)".
    return id.substr(0, 3) + "…(" + std::to_string(id.size()) + " chars)";
}

AdRequest getRequest() {
    Log("getRequest");
    Log("Request Building...");
    const AdMobState& s = state();
    AdRequest r;
    if (s.mGender != 0) {
        Log("Adding Gender Targeting!, Target: " + NSStringFromGender(s.mGender));
        // Any nonzero code other than 1 targets female.
        r.gender = s.mGender == 1 ? AdRequest::Gender::Male : AdRequest::Gender::Female;
    }
    if (s.mBirthYear != 0) {
        r.hasBirthday = true;
        r.birthYear = s.mBirthYear;
        // A birth year alone is enough: if month and day were left at 0, the request sends month 1
        // and day 1.
        r.birthMonth = s.mBirthMonth ? s.mBirthMonth : 1;
        r.birthDay = s.mBirthDay ? s.mBirthDay : 1;
        Log("Adding Birth Date Targeting!, Birth Date = Year: " + std::to_string(r.birthYear) +
            " month: " + std::to_string(r.birthMonth) + " day: " + std::to_string(r.birthDay));
    }
    if (s.mIsCDT) {
        Log("Adding Tag For Child Directed Treatment Targeting!");
        r.childDirectedTagged = true;
        r.childDirected = true;
    }
    // Outside production mode every request is a test request, and it carries the test device id
    // whenever one has been stored.
    if (!s.mProdMode) {
        Log("Setting the request as Test mode!");
        r.testMode = true;
        if (s.mTestDeviceID) r.testDevices.push_back(*s.mTestDeviceID);
    }
    Log("Request build Completed.");
    return r;
}

void clearInterstitialInstance(const AdMobInterstitial* controller) {
    Log("Called clearInterstitialInstance");
    auto& slot = state().mInterstitialAd;
    // Only the controller still in the slot is cleared, so one already replaced by a newer
    // createInterstitial leaves the newer one alone.
    if (slot && slot.get() == controller) {
        Log("Clearing...");
        slot.reset();
    }
}

// A null context is never live, and a context the finalizer has cleared no longer matches.
bool contextIsLive(FREContext ctx) { return ctx && ctx == state().mContext; }

AdSize adSizeForCode(uint32_t code) {
    switch (code) {
        // Codes 0 to 4 are fixed pixel sizes. Codes 5, 6 and 7 have zero width and height and
        // carry a flag that sizeOnScreen resolves against the screen.
        case 0: return {320, 50, 0};
        case 1: return {300, 250, 0};
        case 2: return {468, 60, 0};
        case 3: return {728, 90, 0};
        case 4: return {120, 600, 0};
        case 5:
        case 6: return {0, 0, 18};
        case 7: return {0, 0, 26};
        // Unknown codes fall back to 320 x 50, the size for code 0.
        default: return {320, 50, 0};
    }
}

std::pair<double, double> sizeOnScreen(const AdSize& size, double screenW, double screenH) {
    // Example: a 480-wide screen gives a 480 x 90 banner, and a 320-wide screen gives 320 x 50.
    if (size.flags == 18) return {screenW, screenW > 400 ? 90.0 : 50.0};  // smart portrait: the screen's width
    // The width is the screen height passed in; for example, a 320 x 480 screen gives 480 x 32.
    if (size.flags == 26) return {screenH, 32.0};                          // smart landscape: the long side
    return {size.width, size.height};
}

void AdMobAneExtInitializer(void** extDataToSet, FREContextInitializer* ctxInitializerToSet,
                            FREContextFinalizer* ctxFinalizerToSet) {
    Log("Extension Initializer");
    *extDataToSet = nullptr;
    *ctxInitializerToSet = &AdMobAneContextInitializer;
    *ctxFinalizerToSet = &AdMobAneContextFinalizer;
}

void AdMobAneExtFinalizer(void*) { Log("Extension Finalizer"); }

void AdMobAneContextInitializer(void*, const uint8_t*, FREContext ctx, uint32_t* numFunctionsToSet,
                                const FRENamedFunction** functionsToSet) {
    Log("Context Initializer - Setting Functions Names");
    *numFunctionsToSet = sizeof kFunctions / sizeof kFunctions[0];
    *functionsToSet = kFunctions;
    Log("Context Initializer - Setting Context Proprierties");
    AdMobState& s = state();
    // The newest context becomes the live one, and the mode, targeting and tagging values return
    // to their defaults. The test device id and the loaded flag are not reset.
    s.mContext = ctx;
    s.mProdMode = false;
    s.mVerbose = false;
    // emplace replaces any existing map with an empty one.
    s.mBannersMap.emplace();
    s.mGender = 0;
    s.mBirthYear = 0;
    s.mBirthMonth = 0;
    s.mBirthDay = 0;
    s.mIsCDT = false;
}

void AdMobAneContextFinalizer(FREContext ctx) {
    Log("Context Finalizer - Cleaning up");
    AdMobState& s = state();
    if (s.mBannersMap) {
        // removeBanner erases from the map: walk a copy of the ids.
        std::vector<std::string> ids;
        for (const auto& entry : *s.mBannersMap) ids.push_back(entry.first);
        for (const auto& id : ids) removeBanner(id);
        // Clears any entries removeBanner left behind, then drops the map itself, so lookups find
        // nothing until the next context initializer creates a new one.
        s.mBannersMap->clear();
    }
    s.mBannersMap.reset();
    // The current interstitial is forgotten; it can queue nothing more, as
    // the context it holds is no longer the live one.
    s.mInterstitialAd.reset();
    // Only the live context is forgotten; finalizing an older context leaves a newer one live.
    if (s.mContext == ctx) s.mContext = nullptr;
}

}  // namespace marbek::admob

namespace marbek::native {

void registerAdMobNative() {
    // Registers the extension id together with the extension initializer and finalizer defined
    // above.
    rt::registerNativeExtension(admob::kExtensionId, &admob::AdMobAneExtInitializer, &admob::AdMobAneExtFinalizer);
}

}  // namespace marbek::native
