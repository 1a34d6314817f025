/*
 * Tests the keychain wrapper that CommonANE hands out. It checks which keychain function and
 * arguments each call sends, how answers become result codes or strings, that each keyChain() call
 * returns a new wrapper on the bridge's single context, and what happens with no native side. It
 * also checks the UUID text form and, with a scripted random source, where its digits come from.
 */
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/common/CommonANE.h"
#include "bridges/common/Keychain.h"
#include "bridges/common/KeychainErrors.h"
#include "bridges/common/UUID.h"
#include "rt/system/Math.h"

using marbek::CommonANE;
using marbek::Keychain;
using marbek::KeychainErrors;

namespace marbek::testing {
namespace {

// Only the alert and keychain functions are exported, since URL and app-detail calls are not used
// here.
const std::vector<std::string> kKeychainFunctions = {"airshowNativeAlert",
                                                     "insertStringInKeychain",
                                                     "updateStringInKeychain",
                                                     "insertOrUpdateStringInKeychain",
                                                     "fetchStringFromKeychain",
                                                     "deleteStringFromKeychain"};

class KeychainTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        native_ = std::make_unique<RecordingNative>(CommonANE::EXTENSION_ID, kKeychainFunctions);
    }
    void TearDown() override {
        native_.reset();
        NativeSideTest::TearDown();
    }
    std::unique_ptr<RecordingNative> native_;
};

TEST_F(KeychainTest, AccessGroupGoesOutOnlyWhenGiven) {
    auto keychain = CommonANE::getInstance()->keyChain();
    ASSERT_TRUE(keychain);
    keychain->get("k");
    // An empty access group is sent like a missing one, so the second call matches the first.
    keychain->get("k", "");
    keychain->get("k", "g");
    keychain->add("k", "v");
    keychain->update("k", "v", "g");
    keychain->addOrUpdate("k", "v");
    keychain->remove("k", "g");
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    R"(fetchStringFromKeychain("k"))",
                                    R"(fetchStringFromKeychain("k"))",
                                    R"(fetchStringFromKeychain("k", "g"))",
                                    R"(insertStringInKeychain("k", "v"))",
                                    R"(updateStringInKeychain("k", "v", "g"))",
                                    R"(insertOrUpdateStringInKeychain("k", "v"))",
                                    R"(deleteStringFromKeychain("k", "g"))",
                                }));
}

TEST_F(KeychainTest, AnswersAreConvertedAndOnlyWholeNumbersAreResultCodes) {
    auto keychain = CommonANE::getInstance()->keyChain();
    struct Case {
        NativeAnswer answer;
        int32_t want;
        const char* what;
    };
    // Only an int, or a whole Number within int range, counts as a result code. The code paired
    // with duplicateItem passes through and -25300.0 converts. A fraction, a value beyond the int
    // range, text, a Boolean and no answer all give decode.
    const Case cases[] = {
        {NativeAnswer::of(-25299), KeychainErrors::duplicateItem,
         "a code"},
        {NativeAnswer::of(0), KeychainErrors::success, "success"},
        {NativeAnswer::of(-25300.0), KeychainErrors::itemNotFound,
         "a whole Number"},
        {NativeAnswer::of(1.5), KeychainErrors::decode,
         "a fraction"},
        {NativeAnswer::of(4294967296.0), KeychainErrors::decode,
         "out of the int range"},
        {NativeAnswer::of("0"), KeychainErrors::decode, "a text"},
        {NativeAnswer::of(true), KeychainErrors::decode,
         "a Boolean"},
        {NativeAnswer(), KeychainErrors::decode, "no answer"},
    };
    for (const Case& c : cases) {
        native_->answer("insertStringInKeychain", c.answer);
        EXPECT_EQ(keychain->add("k", "v"), c.want) << c.what;
    }

    native_->answer("fetchStringFromKeychain", NativeAnswer::of("secret"));
    EXPECT_EQ(keychain->get("k").toString(), "secret");
    // fetch reads only text: a number answer gives null, not its digits.
    native_->answer("fetchStringFromKeychain", NativeAnswer::of(5));
    EXPECT_TRUE(keychain->get("k").isNull());
}

TEST_F(KeychainTest, KeyChainIsHandedOutOnIOSOnly) {
    auto bridge = CommonANE::getInstance();
    auto a = bridge->keyChain();
    auto b = bridge->keyChain();
    ASSERT_TRUE(a && b);
    // Each call makes a new wrapper, but both share the bridge's context, so contextsMade stays 1.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->context(), b->context());
    a->get("x");
    b->get("y");
    EXPECT_EQ(native_->contextsMade(), 1);
    EXPECT_EQ(native_->lines().size(), 2u);

    // After the loop reset a new bridge is made for Android, and it hands out no keychain.
    rt::Loop::instance().resetForTests();
    useDevice("android");
    EXPECT_EQ(CommonANE::getInstance()->keyChain(), nullptr);
}

TEST_F(KeychainTest, WithoutAContextNothingIsCalledAndNothingPassesForSuccess) {
    native_.reset();
    // The wrapper is still handed out without a context, and its calls fail softly.
    auto keychain = CommonANE::getInstance()->keyChain();
    ASSERT_TRUE(keychain);
    EXPECT_TRUE(keychain->get("k").isNull());
    // Both writes report notAvailable rather than success, and each of the three calls writes one
    // log line.
    EXPECT_EQ(keychain->add("k", "v"), KeychainErrors::notAvailable);
    EXPECT_EQ(keychain->remove("k"), KeychainErrors::notAvailable);
    EXPECT_EQ(trace.count("no extension context"), 3u) << trace.text();
}

TEST(UUIDTest, FormIsEightFourFourFourTwelveUpperCaseHex) {
    for (int i = 0; i < 20; ++i) {
        const std::string id = marbek::UUID::createUID();
        ASSERT_EQ(id.size(), 36u) << id;
        for (size_t p = 0; p < id.size(); ++p) {
            // Dashes sit at 8, 13, 18 and 23, giving groups of 8-4-4-4-12. Every other character
            // is 0-9 or A-F.
            if (p == 8 || p == 13 || p == 18 || p == 23) EXPECT_EQ(id[p], '-') << id;
            else EXPECT_TRUE((id[p] >= '0' && id[p] <= '9') || (id[p] >= 'A' && id[p] <= 'F')) << id;
        }
    }
    EXPECT_EQ(CommonANE::getUUID().size(), 36u);
}

TEST(UUIDTest, RandomDigitsComeFromTheSourceAndTheTimeFillsPositions24To31) {
    // r * 16 floored: 0 -> '0', 0.999 -> 'F', 0.5 -> '8'.
    std::vector<double> values;
    // The values cycle 0, 0.999, 0.5, so the random digits run 0, F, 8 over and over. The expected
    // id uses 24 of them, around the dashes and the eight time digits.
    for (int i = 0; i < 28; ++i) values.push_back(i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.999 : 0.5));
    auto previous = rt::setRandomSource(rt::scriptedRandom(values));
    const std::string id = marbek::UUID::createUID(1234567890123.0);
    // The previous source goes back right after the one scripted call.
    rt::setRandomSource(previous);
    EXPECT_EQ(id, "0F80F80F-80F8-0F80-F80F-71FB04CB80F8");
    // The time fills positions 24 to 31 as eight zero-padded upper-case hex digits: 10 gives
    // 0000000A.
    EXPECT_EQ(marbek::UUID::createUID(10).substr(24, 8), "0000000A");
}

}  // namespace
}  // namespace marbek::testing
