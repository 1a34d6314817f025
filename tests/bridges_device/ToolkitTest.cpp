/*
 * Tests the toolkit tool classes against a RecordingNative registered under ANEToolkit::EXT_ID
 * with every function name they call. Each tool is built by ToolBase::make from an extension
 * context created with a type name, so the recorder sees one context per tool, in creation order.
 * The tests check the facade with no native side, default and forwarded arguments, guards that
 * throw before any native call, conversion of native answers, and status forwarding followed by
 * dispose.
 */
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/toolkit/ANEToolkit.h"
#include "bridges/toolkit/PowerCont.h"
#include "bridges/toolkit/RestartCont.h"
#include "bridges/toolkit/StorageCont.h"
#include "bridges/toolkit/SystemInfoCont.h"
#include "bridges/toolkit/VibratorCont.h"
#include "bridges/toolkit/ToolkitValues.h"
#include "rt/core/Function.h"
#include "rt/extension/NativeExtension.h"
#include "rt/system/StatusEvent.h"

using namespace marbek::toolkit;

namespace marbek::testing {
namespace {

// The recorder's table holds only these names; all tools share this one list.
const std::vector<std::string> kToolFunctions = {
    "VIBRATE", "VIBRATE_REPEAT", "VIBRATE_CANCEL", "GET_DIR",  "WRITE_FILE", "READ_FILE", "DEL_FILE",
    "GET_FILE_STATE", "RESTART", "REBOOT", "ACQUIRE", "RELEASE", "IS_SCREEN_ON", "FLAG_KEEP_SCREEN_ON",
    "GET_EXTERNAL_STATE", "BUILD_INFO"};

class ToolkitTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        native_ = std::make_unique<RecordingNative>(ANEToolkit::EXT_ID, kToolFunctions);
    }
    void TearDown() override {
        native_.reset();
        NativeSideTest::TearDown();
    }
    template <class Tool>
    std::shared_ptr<Tool> tool(const char* type) {
        // The type passed here is what the recorder logs in contextTypes.
        return ToolBase::make<Tool>(rt::ExtensionContext::createExtensionContext(ANEToolkit::EXT_ID, type));
    }
    // The message of what `f` throws as E, or "" when it throws nothing.
    template <class E, class F>
    static std::string thrown(F f) {
        try {
            // An exception of another type is not caught here, so it escapes and gtest reports the
            // test as failed.
            f();
        } catch (const E& e) {
            return e.what();
        }
        return "";
    }
    std::unique_ptr<RecordingNative> native_;
};

// A plain TEST without the fixture, so no recorder is registered: every facade accessor returns
// null and the id has no native extension.
TEST(ANEToolkitFacade, HandsOutNoToolAndHasNoNativeSide) {
    EXPECT_STREQ(ANEToolkit::EXT_ID, "org.vantrel.ane.ANEToolkit");
    EXPECT_EQ(ANEToolkit::intent(), nullptr);
    EXPECT_EQ(ANEToolkit::storage(), nullptr);
    EXPECT_EQ(ANEToolkit::systemInfo(), nullptr);
    EXPECT_EQ(ANEToolkit::vibrator(), nullptr);
    EXPECT_EQ(ANEToolkit::packageInfo(), nullptr);
    EXPECT_EQ(ANEToolkit::preference(), nullptr);
    EXPECT_EQ(ANEToolkit::power(), nullptr);
    EXPECT_EQ(ANEToolkit::restart(), nullptr);
    EXPECT_FALSE(rt::hasNativeExtension(ANEToolkit::EXT_ID));
}

// The tools fill omitted arguments: vibrate sends 50, getDir mode 0, writeFile false, restartApp
// 0, rebootApp 1000 and PowerCont::reboot an empty string. acquire sends PARTIAL_WAKE_LOCK as 1
// with a second argument 0, and byte arrays show their length.
TEST_F(ToolkitTest, DefaultsAndArgumentsReachTheNativeSide) {
    auto vibrator = tool<VibratorCont>("VIBRATOR");
    auto storage = tool<StorageCont>("STORAGE");
    auto restart = tool<RestartCont>("RESTART");
    auto power = tool<PowerCont>("POWER");
    vibrator->vibrate();
    vibrator->vibrateRepeat({100, 200}, 1);
    storage->getDir("cache");
    auto bytes = std::make_shared<rt::ByteArray>();
    bytes->writeByte(7);
    storage->writeFile("/f", bytes);
    restart->restartApp();
    restart->rebootApp();
    power->reboot();
    power->acquire(PowerType::PARTIAL_WAKE_LOCK);
    power->flagKeepScreenOn();
    // One context per tool, in the order the tools were built.
    EXPECT_EQ(native_->contextTypes(), (std::vector<std::string>{"VIBRATOR", "STORAGE", "RESTART", "POWER"}));
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    "VIBRATE(50)",
                                    "VIBRATE_REPEAT([100,200], 1)",
                                    R"(GET_DIR("cache", 0))",
                                    R"(WRITE_FILE("/f", {"bytes":1}, false))",
                                    "RESTART(0)",
                                    "REBOOT(1000)",
                                    R"(REBOOT(""))",
                                    "ACQUIRE(1, 0)",
                                    "FLAG_KEEP_SCREEN_ON()",
                                }));
}

// Each guard throws the shown RangeError or TypeError before anything reaches the native side, as
// the empty call list at the end confirms. An empty name with a bad mode gets the name message, so
// the name is checked first. writeFile refuses an empty byte array, a null one and an empty path
// with the same message.
TEST_F(ToolkitTest, GuardsThrowBeforeAnyCall) {
    auto vibrator = tool<VibratorCont>("VIBRATOR");
    auto storage = tool<StorageCont>("STORAGE");
    auto power = tool<PowerCont>("POWER");
    auto empty = std::make_shared<rt::ByteArray>();
    EXPECT_EQ(thrown<rt::RangeError>([&] { vibrator->vibrate(0); }), "请提供一个大于0的整数！");
    EXPECT_EQ(thrown<rt::RangeError>([&] { vibrator->vibrateRepeat({}); }), "请提供一个正确的Vector!");
    EXPECT_EQ(thrown<rt::RangeError>([&] { power->acquire(0); }), "请提供一个正确的flags!");
    EXPECT_EQ(thrown<rt::RangeError>([&] { power->release(-1); }), "请提供一个正确的flags!");
    EXPECT_EQ(thrown<rt::TypeError>([&] { storage->getDir("d", 3); }), "mode的值只能是0/1/2!");
    EXPECT_EQ(thrown<rt::TypeError>([&] { storage->getDir("d", -1); }), "mode的值只能是0/1/2!");
    EXPECT_EQ(thrown<rt::TypeError>([&] { storage->getDir("", 3); }), "必须提供目录名称！");
    EXPECT_EQ(thrown<rt::TypeError>([&] { storage->writeFile("/f", empty); }), "必须提供文件的完整路径和内容！");
    EXPECT_EQ(thrown<rt::TypeError>([&] { storage->writeFile("/f", nullptr); }), "必须提供文件的完整路径和内容！");
    EXPECT_EQ(thrown<rt::TypeError>([&] { storage->writeFile("", empty); }), "必须提供文件的完整路径和内容！");
    // All four path-taking calls use one message for an empty path.
    for (auto op : std::vector<std::function<void()>>{[&] { storage->readFile(""); }, [&] { storage->delFile(""); },
                                                      [&] { storage->getFileState(""); },
                                                      [&] { storage->getAvailableFilesDir(""); }})
        EXPECT_EQ(thrown<rt::TypeError>(op), "必须提供文件的完整路径！");
    // A null context is refused when the tool is built, before any method exists to call.
    EXPECT_EQ(thrown<rt::TypeError>([] { ToolBase::make<PowerCont>(nullptr); }), "必须提供ExtensionContext实例！");
    EXPECT_TRUE(native_->lines().empty());
}

// IS_SCREEN_ON answers are truth-tested: a nonzero number, non-empty text or true gives true,
// while zero or empty text gives false. The other conversions are strict. The external state must
// be a StorageState text, or the result is null. DEL_FILE succeeds only on Boolean true, and
// READ_FILE must answer bytes, or the result is null.
TEST_F(ToolkitTest, AnswersAreConvertedAsDeclared) {
    auto power = tool<PowerCont>("POWER");
    auto storage = tool<StorageCont>("STORAGE");
    const std::pair<NativeAnswer, bool> screen[] = {
        {NativeAnswer::of(2), true},
        {NativeAnswer::of("on"), true},
        {NativeAnswer::of(true), true},
        {NativeAnswer::of(0), false},
        {NativeAnswer::of(""), false},
    };
    for (const auto& [answer, want] : screen) {
        native_->answer("IS_SCREEN_ON", answer);
        EXPECT_EQ(power->isScreenOn(), want);
    }
    native_->answer("GET_EXTERNAL_STATE", NativeAnswer::of(StorageState::MEDIA_MOUNTED));
    EXPECT_EQ(storage->getExternalState().toString(), "mounted");
    native_->answer("GET_EXTERNAL_STATE", NativeAnswer::of(1));
    EXPECT_TRUE(storage->getExternalState().isNull());
    native_->answer("DEL_FILE", NativeAnswer::of(1));
    EXPECT_FALSE(storage->delFile("/f"));
    native_->answer("DEL_FILE", NativeAnswer::of(true));
    EXPECT_TRUE(storage->delFile("/f"));
    native_->answer("READ_FILE", NativeAnswer::of("not bytes"));
    EXPECT_EQ(storage->readFile("/f"), nullptr);
}

// A queued status event reaches listeners with its code and level only after pumping. dispose
// finalizes the context once even when repeated. Afterwards extension() throws, while getBuildInfo
// returns undefined and leaves a missing-context note in the trace.
TEST_F(ToolkitTest, StatusEventsArePassedOnAndDisposeIsFinal) {
    auto info = tool<SystemInfoCont>("SYSTEM_INFO");
    std::vector<std::string> got;
    info->addEventListener(rt::StatusEvent::STATUS, rt::fn([&got](const rt::Value& e) {
                               got.push_back(e.get("code").toString() + "/" + e.get("level").toString());
                           }));
    native_->status("READY", "ok");
    pump();
    EXPECT_EQ(got, std::vector<std::string>{"READY/ok"});

    info->dispose();
    // The repeated dispose must not finalize again; the count stays at one.
    info->dispose();
    EXPECT_EQ(native_->contextsFinalized(), 1);
    EXPECT_EQ(thrown<rt::TypeError>([&] { info->extension(); }), "ExtensionContext为空！");
    EXPECT_TRUE(info->getBuildInfo().isUndefined());
    EXPECT_TRUE(trace.contains("no extension context"));
}

}  // namespace
}  // namespace marbek::testing
