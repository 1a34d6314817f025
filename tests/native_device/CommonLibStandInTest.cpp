#include <gtest/gtest.h>
#include <sys/stat.h>

#include "StandInFixture.h"
#include "bridges/common/CommonANE.h"
#include "bridges/common/Keychain.h"
#include "bridges/common/KeychainErrors.h"
#include "native/common/AlertView.h"
#include "native/common/CommonLibNative.h"
#include "rt/render/CairoUtil.h"

using marbek::CommonANE;
using marbek::native::AlertView;

namespace marbek::testing {
namespace {

class CommonLibStandInTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        marbek::native::registerCommonLibNative();
    }

    // The last view on the layer is the top one. The result is null when the layer is empty or
    // when its top view is not an AlertView.
    std::shared_ptr<AlertView> topAlert() const {
        if (layer().empty()) return nullptr;
        return std::dynamic_pointer_cast<AlertView>(layer().views().back());
    }
    // Taps the middle of the button's rectangle. A failing ASSERT here leaves only this helper,
    // and the test goes on.
    static void tapButton(const AlertView& alert, int index) {
        const auto& r = alert.buttonRects().at(index);
        ASSERT_TRUE(tap(r.x + r.w / 2, r.y + r.h / 2));
    }

    std::vector<int> answers_;
    rt::FunctionPtr callback_ = rt::fn([this](int button) { answers_.push_back(button); });
};

TEST_F(CommonLibStandInTest, TappedButtonClosesTheAlertAndCallsBackWithItsIndex) {
    // The buttons are indexed in the order passed: "确定" is 0 and "取消" is 1.
    CommonANE::getInstance()->alert("重置", "确定要重置吗？", "确定", callback_, "取消");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "重置");
    EXPECT_EQ(alert->buttons(), (std::vector<std::string>{"确定", "取消"}));
    ASSERT_EQ(alert->buttonRects().size(), 2u);

    // A tap beside the buttons is swallowed: the alert stays, nobody hears it.
    EXPECT_TRUE(tap(5, 5));
    const auto& box = alert->box();
    EXPECT_TRUE(tap(box.x + box.w / 2, box.y + 10));
    pump(2);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(topAlert(), alert);

    // The alert leaves the layer inside the tap, but its callback waits for the loop, so answers_
    // stays empty until pump runs.
    tapButton(*alert, 1);
    EXPECT_TRUE(layer().empty());
    EXPECT_TRUE(answers_.empty()) << "answered inside the tap";
    pump();
    EXPECT_EQ(answers_, std::vector<int>{1});
}

TEST_F(CommonLibStandInTest, NoticeWithoutCallbackClosesAndAnswersNobody) {
    auto bridge = CommonANE::getInstance();
    bridge->alert("Reset?", "m", "Yes", callback_, "No");
    // A second alert with no callback is stacked on the first and becomes the top view, with a
    // single button.
    bridge->alert("每日登录", "获得 100 金币", "好");
    ASSERT_EQ(layer().views().size(), 2u);
    auto notice = topAlert();
    ASSERT_EQ(notice->buttonRects().size(), 1u);
    tapButton(*notice, 0);
    pump(2);
    EXPECT_TRUE(answers_.empty());
    // Closing the notice removes only itself; the first alert is still there and answers 0 when
    // tapped.
    ASSERT_EQ(layer().views().size(), 1u);
    tapButton(*topAlert(), 0);
    pump();
    EXPECT_EQ(answers_, std::vector<int>{0});
}

TEST_F(CommonLibStandInTest, AlertIsDrawnOverADimmedGame) {
    CommonANE::getInstance()->alert("Title", "Message", "OK");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    const int w = layer().stageWidth(), h = layer().stageHeight();
    rt::SurfacePtr surface = rt::makeImageSurface(w, h);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);  // a white game
    cairo_paint(cr);
    cairo_destroy(cr);
    layer().drawOnto(surface.get(), w, h);
    // Cairo image pixels are native-endian 32-bit words, so & 0xFF is the blue channel. The stride
    // is in bytes, and dividing by 4 gives pixels per row. On the white game blue is 0xFF, so
    // below 0xA0 means dimmed.
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()));
    const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
    auto grey = [&](double x, double y) { return px[int(y) * stride + int(x)] & 0xFF; };
    const auto& box = alert->box();
    EXPECT_LT(grey(5, 5), 0xA0u);                              // the game dimmed
    EXPECT_GT(grey(box.x + 6, box.y + box.h / 2), 0xE0u);      // the box light
    // Ink in the title's row and on the button.
    bool titleInk = false, buttonInk = false;
    for (double x = box.x; x < box.x + box.w; ++x) {
        for (double y = box.y + 30; y < box.y + 70; ++y) titleInk |= grey(x, y) < 0x80;
        const auto& b = alert->buttonRects()[0];
        // The button is judged by its red channel: ink is any pixel with red below 0x80 inside the
        // button, away from its top and bottom 10 pixels.
        for (double y = b.y + 10; y < b.y + b.h - 10; ++y) buttonInk |= (px[int(y) * stride + int(x)] & 0xFF0000) < 0x800000;
    }
    EXPECT_TRUE(titleInk);
    EXPECT_TRUE(buttonInk);
}

TEST_F(CommonLibStandInTest, TextsTooLongForTheScreenKeepTheButtonsOnIt) {
    std::string longText;
    // 400 copies of six characters make 2400. Each case makes the title, the message or both too
    // long for the screen.
    for (int i = 0; i < 400; ++i) longText += "很长的消息 ";
    const std::pair<std::string, std::string> cases[] = {{"t", longText}, {longText, "m"}, {longText, longText}};
    for (const auto& [title, message] : cases) {
        AlertView alert(title, message, {"OK", "Cancel"});
        for (const auto& r : alert.buttonRects()) {
            // However tall the texts, every button rectangle has to lie within the stage's height.
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y + r.h, layer().stageHeight());
        }
    }
}

TEST_F(CommonLibStandInTest, CanOpenURLAnswersTrueForWebPagesOnly) {
    // The scheme is matched without regard to case ("HTTPS" passes) and in full ("httpx" fails).
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true}, {"https://example.com/x", true}, {"HTTPS://EXAMPLE.COM", true},
        {"itms-apps://x", false},     {"ftp://x", false},              {"", false},
        {"httpx://x", false},
    };
    auto bridge = CommonANE::getInstance();
    for (const auto& [url, want] : cases) EXPECT_EQ(bridge->canOpenURL(url), want) << url;
}

TEST_F(CommonLibStandInTest, KeychainKeepsItemsInAPrivateFileAndNeverLogsThem) {
    auto keychain = CommonANE::getInstance()->keyChain();
    ASSERT_TRUE(keychain);
    using E = marbek::KeychainErrors;
    // update does not create an item: it answers itemNotFound before any add.
    EXPECT_EQ(keychain->update("token", "s3cr3t-a"), E::itemNotFound);
    EXPECT_EQ(keychain->add("token", "s3cr3t-a"), E::success);
    EXPECT_EQ(keychain->add("token", "s3cr3t-b"), E::duplicateItem);
    // The same key in another group is a separate item, so this add succeeds where the one above
    // was a duplicate.
    EXPECT_EQ(keychain->add("token", "s3cr3t-g", "group"), E::success);  // another group, another item
    EXPECT_EQ(keychain->update("token", "s3cr3t-c"), E::success);
    EXPECT_EQ(keychain->get("token").toString(), "s3cr3t-c");
    EXPECT_EQ(keychain->get("token", "group").toString(), "s3cr3t-g");

    struct stat st{};
    ASSERT_EQ(stat((storage_ / "keychain.json").c_str(), &st), 0);
    // The keychain file must be readable and writable by its owner only (0600).
    EXPECT_EQ(st.st_mode & 0777, 0600);

    // A new run reads what the last one kept.
    newRun();
    keychain = CommonANE::getInstance()->keyChain();
    EXPECT_EQ(keychain->get("token").toString(), "s3cr3t-c");
    EXPECT_EQ(keychain->remove("token"), E::success);
    // Removing twice answers itemNotFound the second time, and get then answers null.
    EXPECT_EQ(keychain->remove("token"), E::itemNotFound);
    EXPECT_TRUE(keychain->get("token").isNull());
    // addOrUpdate succeeds whether the key is absent (an add here) or present (an update on the
    // next line).
    EXPECT_EQ(keychain->addOrUpdate("token", "s3cr3t-d"), E::success);
    EXPECT_EQ(keychain->addOrUpdate("token", "s3cr3t-e"), E::success);
    EXPECT_EQ(keychain->get("token").toString(), "s3cr3t-e");

    // Every value stored starts with "s3cr3t", so this one search covers all of them.
    EXPECT_FALSE(trace.contains("s3cr3t")) << trace.text();
}

TEST_F(CommonLibStandInTest, DamagedKeychainFileIsSetAsideNotLost) {
    storage_.write("keychain.json", "{not json");
    auto keychain = CommonANE::getInstance()->keyChain();
    EXPECT_TRUE(keychain->get("k").isNull());
    EXPECT_TRUE(trace.contains("keychain.json is damaged")) << trace.text();
    // The damaged bytes are kept unchanged under a new name, and the keychain starts empty and
    // usable.
    EXPECT_EQ(readText(storage_ / "keychain.json.damaged"), "{not json");
    EXPECT_EQ(keychain->add("k", "v"), marbek::KeychainErrors::success);
    EXPECT_EQ(keychain->get("k").toString(), "v");
}

}  // namespace
}  // namespace marbek::testing
