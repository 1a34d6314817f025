/*
 * Tests the WeChat bridge against a RecordingNative holding its eighteen native function names.
 * getInstance hands out the bridge object, and after dispose it hands out a new one with a new
 * context. The tests check that each operation sends one named call with its arguments in order
 * and that answers convert to the declared types. They also check that status events are forwarded
 * after pumping and traced while enableTrace is set. Invoke URLs reach wechatHandleOpenURL on the
 * default device but not on android. Disposed, missing or unsupported contexts answer false
 * without throwing.
 */
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/wechat/WeChat.h"
#include "bridges/wechat/WeChatEvent.h"
#include "bridges/wechat/WechatScene.h"
#include "rt/core/Function.h"
#include "rt/system/NativeApplication.h"

using marbek::WeChat;
using marbek::WechatScene;

namespace marbek::testing {
namespace {

// The recorder's table holds only these names, so every function the bridge calls has to be
// listed.
const std::vector<std::string> kWeChatFunctions = {
    "wechatRegisterApp",      "wechatHandleOpenURL",   "wechatIsWXAppInstalled",   "wechatIsWXAppSupportApi",
    "wechatGetWXAppInstallUrl", "wechatGetApiVersion", "wechatOpenWXApp",          "wechatSendReq",
    "wechatSendResp",         "wechatSendTextMessage", "wechatSendImageMessage",   "wechatSendWebImageMessage",
    "wechatSendLinkMessage",  "wechatSendMusicMessage", "wechatSendVideoMessage",  "wechatSendEmoticonMessage",
    "wechatSendAuthRequest",  "wechatSendPayRequest"};

class WeChatTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        native_ = std::make_unique<RecordingNative>(WeChat::EXTENSION_ID, kWeChatFunctions);
    }
    void TearDown() override {
        native_.reset();
        NativeSideTest::TearDown();
    }
    std::unique_ptr<RecordingNative> native_;
};

// Scene constants arrive as numbers: WXSceneFavorite 2, WXSceneSession 0 and WXSceneTimeline 1.
// sendAuthRequest puts the fixed scope snsapi_userinfo before the state. The pay request's
// 4000000000, above the signed 32-bit range, is logged without sign change or rounding.
TEST_F(WeChatTest, EachOperationIsOneNamedCallWithItsArgumentsInOrder) {
    auto wx = WeChat::getInstance();
    wx->registerApp("wx123");
    wx->isWXAppInstalled();
    wx->isWXAppSupportApi();
    wx->getWXAppInstallUrl();
    wx->getApiVersion();
    wx->openWXApp();
    wx->sendReq();
    wx->sendResp();
    wx->sendTextMessage("hi", WechatScene::WXSceneFavorite);
    wx->sendImageMessage("/s/temp.png", "Marbek", WechatScene::WXSceneSession);
    wx->sendWebImageMessage("http://i/x.png", "T", 1);
    wx->sendLinkMessage("http://i/1006.png", "http://game", "Marbek", "来玩", WechatScene::WXSceneTimeline);
    wx->sendMusicMessage("icon", "http://m", "song", 1, "http://page");
    wx->sendVideoMessage("icon", "http://v", "clip", 0);
    wx->sendEmoticonMessage("http://e", "smile", 2);
    wx->sendAuthRequest("state1");
    wx->sendPayRequest("app", "partner", "prepay", "nonce", "pkg", "sign", 4000000000u);
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    R"(wechatRegisterApp("wx123"))",
                                    "wechatIsWXAppInstalled()",
                                    "wechatIsWXAppSupportApi()",
                                    "wechatGetWXAppInstallUrl()",
                                    "wechatGetApiVersion()",
                                    "wechatOpenWXApp()",
                                    "wechatSendReq()",
                                    "wechatSendResp()",
                                    R"(wechatSendTextMessage("hi", 2))",
                                    R"(wechatSendImageMessage("/s/temp.png", "Marbek", 0))",
                                    R"(wechatSendWebImageMessage("http://i/x.png", "T", 1))",
                                    R"(wechatSendLinkMessage("http://i/1006.png", "http://game", "Marbek", "来玩", 1))",
                                    R"(wechatSendMusicMessage("icon", "http://m", "song", 1, "http://page"))",
                                    R"(wechatSendVideoMessage("icon", "http://v", "clip", 0))",
                                    R"(wechatSendEmoticonMessage("http://e", "smile", 2))",
                                    R"(wechatSendAuthRequest("snsapi_userinfo", "state1"))",
                                    R"(wechatSendPayRequest("app", "partner", "prepay", "nonce", "pkg", "sign", 4000000000))",
                                }));
}

TEST_F(WeChatTest, AnswersAreConvertedToTheDeclaredTypes) {
    auto wx = WeChat::getInstance();
    EXPECT_FALSE(wx->isWXAppInstalled());  // no answer
    native_->answer("wechatIsWXAppInstalled", NativeAnswer::of(true));
    EXPECT_TRUE(wx->isWXAppInstalled());
    // A number 0 where a Boolean is declared gives false, and a number where text is declared
    // gives null, while text passes through unchanged.
    native_->answer("wechatOpenWXApp", NativeAnswer::of(0));
    EXPECT_FALSE(wx->openWXApp());
    native_->answer("wechatGetApiVersion", NativeAnswer::of("1.8"));
    EXPECT_EQ(wx->getApiVersion().toString(), "1.8");
    native_->answer("wechatGetWXAppInstallUrl", NativeAnswer::of(5));
    EXPECT_TRUE(wx->getWXAppInstallUrl().isNull());
}

// Status events are queued and reach listeners only after pumping, with the level passed unchanged
// as data, even when it is not valid JSON. While enableTrace is set each event is traced with its
// code and level. Once it is off, tracing stops but delivery continues.
TEST_F(WeChatTest, EveryStatusEventIsPassedOnAsItCame) {
    auto wx = WeChat::getInstance();
    std::vector<std::string> got;
    auto record = rt::fn([&got](const rt::Value& e) {
        got.push_back(e.get("type").toString() + "=" + e.get("data").toString());
    });
    wx->addEventListener(marbek::WeChatEvent::onSendResult, record);
    wx->addEventListener("somethingElse", record);
    native_->status("onSendResult", "{not parsed");
    native_->status("somethingElse", "x");
    EXPECT_TRUE(got.empty());
    pump(2);
    EXPECT_EQ(got, (std::vector<std::string>{"onSendResult={not parsed", "somethingElse=x"}));
    EXPECT_TRUE(trace.contains("ane event type:status   code:onSendResult     level:{not parsed")) << trace.text();

    trace.clear();
    wx->enableTrace = false;
    native_->status("onSendResult", "0");
    pump();
    EXPECT_FALSE(trace.contains("ane event type"));
    EXPECT_EQ(got.size(), 3u);
}

// Of the three invokes only the wx123 URL is forwarded; an http URL and an empty argument list
// call nothing. After switching to android a similar URL calls nothing either.
TEST_F(WeChatTest, InvokeWithAMessagingURLReachesHandleOpenURLOnIOSOnly) {
    auto wx = WeChat::getInstance();
    auto app = rt::NativeApplication::nativeApplication();
    app->invoke({"wx123://back?code=1"});
    app->invoke({"http://other"});
    app->invoke({});
    pump(3);
    EXPECT_EQ(native_->lines(), std::vector<std::string>{R"(wechatHandleOpenURL("wx123://back?code=1"))"});

    useDevice("android");
    native_->clearCalls();
    app->invoke({"wx123://back"});
    pump();
    EXPECT_TRUE(native_->lines().empty());
}

// Disposing finalizes the old context once, and getInstance then makes a new object and a second
// context. Calls on the old object answer false or null, reach no native function and trace the
// missing context twice.
TEST_F(WeChatTest, DisposedOrMissingContextAnswersFalseWithoutFailing) {
    auto old = WeChat::getInstance();
    old->dispose();
    EXPECT_EQ(native_->contextsFinalized(), 1);
    auto fresh = WeChat::getInstance();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(native_->contextsMade(), 2);
    native_->clearCalls();
    EXPECT_FALSE(old->registerApp("wx"));
    EXPECT_FALSE(old->sendTextMessage("hi", 0));
    EXPECT_TRUE(old->getApiVersion().isNull());
    EXPECT_TRUE(native_->lines().empty());
    EXPECT_EQ(trace.count("no extension context"), 2u) << trace.text();  // registerApp stops at supportDevice

    // Without a recorder the extension is absent, so supportDevice is false and every call answers
    // false.
    native_.reset();
    rt::Loop::instance().resetForTests();
    auto none = WeChat::getInstance();
    EXPECT_FALSE(none->supportDevice());
    EXPECT_FALSE(none->registerApp("wx"));
    EXPECT_FALSE(none->sendLinkMessage("i", "u", "t", "d", 1));

    rt::Loop::instance().resetForTests();
    // On the desktop profile the bridge answers false and sends nothing, even with the recorder
    // registered again.
    useDevice("desktop");
    native_ = std::make_unique<RecordingNative>(WeChat::EXTENSION_ID, kWeChatFunctions);
    EXPECT_FALSE(WeChat::getInstance()->registerApp("wx"));
    EXPECT_TRUE(native_->lines().empty());
}

}  // namespace
}  // namespace marbek::testing
