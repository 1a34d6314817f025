// The sharing controllers over the messaging and share-sheet stand-ins: what
// each share hands on, and to which scene or service.
#include <functional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "native/social/ComposeSheetView.h"
#include "rt/display/BitmapData.h"
#include "services/share/JFacebookControl.h"
#include "services/share/JTwitterControl.h"
#include "services/share/JWeChatControl.h"
#include "services/share/JWeiboControl.h"

namespace marbek::testing {
namespace {

using Json = nlohmann::json;

class ShareTest : public ServicesTest {
protected:
    // The messages the messaging stand-in accepted, without their times.
    std::vector<Json> messages() const {
        auto out = records("wechat.jsonl");
        // The send time differs between runs, so it is dropped so that whole messages can be
        // compared to fixed JSON.
        for (auto& m : out) m.erase("time");
        return out;
    }
    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> out;
        // Each flurry_logEvent call should carry exactly the event name; only its first argument
        // is kept.
        for (const auto& args : analytics("flurry_logEvent")) {
            EXPECT_EQ(args.size(), 1u) << "sharing events carry no parameters: " << args;
            out.push_back(args[0]);
        }
        return out;
    }
};

TEST_F(ShareTest, EachMessagingShareLogsItsEventAndReachesItsScene) {
    ctrl->FlurryControl();
    auto wechat = ctrl->WeChatControl();
    ASSERT_TRUE(wechat->supportDevice());
    // The file only needs to exist; the image message reports its path and that it exists.
    const std::string photo = storage.write("temp.png", std::string("jpeg bytes"));

    wechat->shareLinkWXSceneSession("");
    wechat->shareLinkTimeline("");
    wechat->shareImageWXSceneSession(photo);
    wechat->shareImageTimeline(photo);

    // One event per share, in call order, even for link shares given an empty argument.
    EXPECT_EQ(loggedEvents(),
              (std::vector<std::string>{"LinkWXSceneSession", "LinkTimeline", "ImageWXSceneSession", "ImageTimeline"}));
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 4u);
    // Both link shares send this same card, built from the game's settings rather than from their
    // argument.
    const Json card = {{"kind", "link"},
                       {"thumb", "http://promo.marbek.invalid/mob//img/25.png"},
                       {"link", "http://share.test/wechat"},
                       {"title", "Marbek"},
                       {"text", "come and play"}};
    // Session shares carry scene 0 and timeline shares scene 1; the link shares come first, so
    // scene also indexes sent.
    for (int scene : {0, 1}) {
        Json expected = card;
        expected["scene"] = scene;
        EXPECT_EQ(sent[scene], expected);
    }
    // The image shares follow as sent[2] and sent[3], carrying the photo's path and the title but
    // no link.
    for (int scene : {0, 1}) {
        EXPECT_EQ(sent[2 + scene], (Json{{"kind", "image"}, {"image", photo}, {"imageExists", true}, {"title", "Marbek"},
                                         {"scene", scene}}));
    }
}

TEST_F(ShareTest, TheLinkCardIgnoresItsArgumentAndFollowsTheRemoteServer) {
    // The thumb is the remote base plus "/mob//img/25.png", so changing the server changes the
    // card.
    JURLDatas::useRemote("http://127.0.0.1:9");
    auto wechat = ctrl->WeChatControl();
    wechat->shareLinkWXSceneSession("");
    wechat->shareLinkWXSceneSession("http://elsewhere.test/ignored");
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 2u);
    // Both messages are equal, so neither the empty nor the explicit URL reaches the card.
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0]["thumb"], "http://127.0.0.1:9/mob//img/25.png");
}

// Without the messaging extension there is nothing to register with or send
// to: the shares still log their events, and nothing fails.
TEST_F(ShareTest, WithoutTheMessagingExtensionSharesGoNowhere) {
    rt::unregisterNativeExtension("so.vemb.platform.wechat");
    auto wechat = ctrl->WeChatControl();
    EXPECT_FALSE(wechat->supportDevice());
    EXPECT_NO_THROW(wechat->shareLinkTimeline(""));
    // temp.png is never written in this test, yet the call still must not throw.
    EXPECT_NO_THROW(wechat->shareImageWXSceneSession(storage / "temp.png"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"LinkTimeline", "ImageWXSceneSession"}));
}

TEST_F(ShareTest, SocialSharesOpenTheComposeSheetOfTheirService) {
    struct Case {
        const char* service;
        std::function<void(const std::shared_ptr<rt::BitmapData>&, const std::string&, const std::string&)> share;
    };
    const std::vector<Case> cases = {
        {"SinaWeibo", [this](auto b, auto u, auto m) { ctrl->WeiboControl()->sendImageToWeibo(b, u, m); }},
        {"Twitter", [this](auto b, auto u, auto m) { ctrl->TwitterControl()->sendImageToTwitter(b, u, m); }},
        {"Facebook", [this](auto b, auto u, auto m) { ctrl->FacebookControl()->sendImageToFacebook(b, u, m); }},
    };
    auto& layer = rt::NativeViewLayer::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        const std::string link = std::string("http://share.test/") + c.service;
        // A 40 by 30 bitmap; the posted record later reports only these dimensions.
        c.share(std::make_shared<rt::BitmapData>(40, 30, false, 0xFF336699), link, "my outfit");
        // The layer holds exactly one view each time, because posting the previous sheet removed
        // it.
        ASSERT_EQ(layer.views().size(), 1u);
        auto sheet = std::dynamic_pointer_cast<native::ComposeSheetView>(layer.views().back());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->content().service, c.service);
        EXPECT_EQ(sheet->content().message, "my outfit");
        EXPECT_EQ(sheet->content().url, link);
        ASSERT_TRUE(sheet->content().image);
        // Post it, as the player would.
        const auto& post = sheet->buttonRects().at(native::ComposeSheetView::kPost);
        // Pressing and releasing at the centre of the post button is what posts the sheet.
        ASSERT_TRUE(layer.pointerDown(post.x + post.w / 2, post.y + post.h / 2));
        ASSERT_TRUE(layer.pointerUp(post.x + post.w / 2, post.y + post.h / 2));
        // After the post, two pumps must be enough for the sheet to leave the layer.
        pump(2);
        EXPECT_TRUE(layer.empty());
    }
    // Each posted sheet adds one record, in case order.
    const auto posted = records("shares.jsonl");
    ASSERT_EQ(posted.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(posted[i]["service"], cases[i].service);
        EXPECT_EQ(posted[i]["image"], (Json{{"width", 40}, {"height", 30}}));
    }
}

TEST_F(ShareTest, WithoutTheShareSheetNothingIsShownAndNothingFails) {
    // Restarts as an android device, where these shares show no sheet and record nothing.
    start("android", 640, 1136);
    EXPECT_NO_THROW(ctrl->FacebookControl()->sendImageToFacebook(std::make_shared<rt::BitmapData>(4, 4), "http://x.test", "m"));
    pump(2);
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    EXPECT_TRUE(records("shares.jsonl").empty());
}

}  // namespace
}  // namespace marbek::testing
