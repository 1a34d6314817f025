/*
 * Answers the messaging extension's functions with fixed replies and records each message sent as
 * a JSON line. Each send function builds a record from its arguments, using empty text or scene 0
 * for missing ones, and passes it to sent. sent stamps the time, appends the line to wechat.jsonl
 * and sends onSendResult with "0" before answering true. The registered app name is the only
 * state. It is shared by all contexts, set by registerApp, read by handleOpenURL and cleared when
 * the extension is finalized.
 */
#include "native/wechat/WeChatNative.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "native/common/FreValues.h"
#include "native/common/JsonLines.h"
#include "rt/core/Trace.h"
#include "rt/system/Date.h"

namespace marbek::native {

namespace {

// A function-local static, so the name exists from its first use and is shared by every context.
std::string& registeredApp() {
    static std::string app;
    return app;
}

// Records one message and answers it as the messaging app would.
FREObject sent(FREContext ctx, nlohmann::json record) {
    record["time"] = rt::Date::now();
    appendJsonLine("wechat.jsonl", record);
    sendStatus(ctx, "onSendResult", "0");
    return newBool(true);
}

FREObject registerApp(FREContext, void*, uint32_t argc, FREObject argv[]) {
    // A missing argument registers an empty name, after which handleOpenURL answers false for
    // every URL.
    registeredApp() = argText(argc, argv, 0).value_or("");
    return newBool(true);
}

FREObject handleOpenURL(FREContext, void*, uint32_t argc, FREObject argv[]) {
    const std::string url = argText(argc, argv, 0).value_or("");
    const std::string& app = registeredApp();
    return newBool(!app.empty() && url.rfind(app + "://", 0) == 0);
}

// These fixed answers stand in for the checks and for the calls that cannot be served here;
// installUrl answers a null object.
FREObject answerTrue(FREContext, void*, uint32_t, FREObject[]) { return newBool(true); }
FREObject answerFalse(FREContext, void*, uint32_t, FREObject[]) { return newBool(false); }
FREObject installUrl(FREContext, void*, uint32_t, FREObject[]) { return nullptr; }
FREObject apiVersion(FREContext, void*, uint32_t, FREObject[]) { return newText("1.0"); }

FREObject sendText(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    // The text is argument 0 and the scene is argument 1.
    return sent(ctx, {{"kind", "text"}, {"text", argText(argc, argv, 0).value_or("")}, {"scene", argInt(argc, argv, 1).value_or(0)}});
}

FREObject sendImage(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    const std::string path = argText(argc, argv, 0).value_or("");
    std::error_code ec;
    // The error_code overload keeps a missing file or a permission failure from throwing:
    // is_regular_file just answers false. An empty path is not looked up.
    const bool exists = !path.empty() && std::filesystem::is_regular_file(path, ec);
    // A missing image is logged but still recorded, and it is still reported as a success.
    if (!exists) rt::logError("messaging: the image to send is missing: " + path);
    return sent(ctx, {{"kind", "image"},
                      {"image", path},
                      {"imageExists", exists},
                      {"title", argText(argc, argv, 1).value_or("")},
                      {"scene", argInt(argc, argv, 2).value_or(0)}});
}

// Here the image is taken as text and is neither checked nor looked up as a file.
FREObject sendWebImage(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    return sent(ctx, {{"kind", "webImage"},
                      {"image", argText(argc, argv, 0).value_or("")},
                      {"title", argText(argc, argv, 1).value_or("")},
                      {"scene", argInt(argc, argv, 2).value_or(0)}});
}

FREObject sendLink(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    return sent(ctx, {{"kind", "link"},
                      {"thumb", argText(argc, argv, 0).value_or("")},
                      {"link", argText(argc, argv, 1).value_or("")},
                      {"title", argText(argc, argv, 2).value_or("")},
                      {"text", argText(argc, argv, 3).value_or("")},
                      {"scene", argInt(argc, argv, 4).value_or(0)}});
}

// Unlike sendLink, the scene is argument 3 and the page follows as argument 4.
FREObject sendMusic(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    return sent(ctx, {{"kind", "music"},
                      {"thumb", argText(argc, argv, 0).value_or("")},
                      {"link", argText(argc, argv, 1).value_or("")},
                      {"title", argText(argc, argv, 2).value_or("")},
                      {"scene", argInt(argc, argv, 3).value_or(0)},
                      {"page", argText(argc, argv, 4).value_or("")}});
}

FREObject sendVideo(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    return sent(ctx, {{"kind", "video"},
                      {"thumb", argText(argc, argv, 0).value_or("")},
                      {"link", argText(argc, argv, 1).value_or("")},
                      {"title", argText(argc, argv, 2).value_or("")},
                      {"scene", argInt(argc, argv, 3).value_or(0)}});
}

FREObject sendEmoticon(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    return sent(ctx, {{"kind", "emoticon"},
                      {"image", argText(argc, argv, 0).value_or("")},
                      {"title", argText(argc, argv, 1).value_or("")},
                      {"scene", argInt(argc, argv, 2).value_or(0)}});
}

// Sign-in, payment, opening the app and the raw request and response calls all map to answerFalse,
// so they record nothing and send no status.
const FRENamedFunction kFunctions[] = {
    {u8("wechatRegisterApp"), nullptr, registerApp},
    {u8("wechatHandleOpenURL"), nullptr, handleOpenURL},
    {u8("wechatIsWXAppInstalled"), nullptr, answerTrue},
    {u8("wechatIsWXAppSupportApi"), nullptr, answerTrue},
    {u8("wechatGetWXAppInstallUrl"), nullptr, installUrl},
    {u8("wechatGetApiVersion"), nullptr, apiVersion},
    {u8("wechatOpenWXApp"), nullptr, answerFalse},
    {u8("wechatSendReq"), nullptr, answerFalse},
    {u8("wechatSendResp"), nullptr, answerFalse},
    {u8("wechatSendTextMessage"), nullptr, sendText},
    {u8("wechatSendImageMessage"), nullptr, sendImage},
    {u8("wechatSendWebImageMessage"), nullptr, sendWebImage},
    {u8("wechatSendLinkMessage"), nullptr, sendLink},
    {u8("wechatSendMusicMessage"), nullptr, sendMusic},
    {u8("wechatSendVideoMessage"), nullptr, sendVideo},
    {u8("wechatSendEmoticonMessage"), nullptr, sendEmoticon},
    {u8("wechatSendAuthRequest"), nullptr, answerFalse},
    {u8("wechatSendPayRequest"), nullptr, answerFalse},
};

// Contexts keep no native data, which is why contextFinal has nothing to free.
void contextInit(void*, const uint8_t*, FREContext, uint32_t* count, const FRENamedFunction** functions) {
    *count = sizeof(kFunctions) / sizeof(kFunctions[0]);
    *functions = kFunctions;
}

void contextFinal(FREContext) {}

void extensionInit(void** data, FREContextInitializer* ctxInit, FREContextFinalizer* ctxFinal) {
    *data = nullptr;
    *ctxInit = contextInit;
    *ctxFinal = contextFinal;
}

// Clears the name so that a later use of the extension starts unregistered.
void extensionFinal(void*) { registeredApp().clear(); }

}  // namespace

void registerWeChatNative() { rt::registerNativeExtension("so.vemb.platform.wechat", extensionInit, extensionFinal); }

}  // namespace marbek::native
