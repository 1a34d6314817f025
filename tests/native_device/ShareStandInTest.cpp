/*
 * Tests the share and messaging bridges' on-device side. Launching a share puts a compose sheet on
 * top of the native view layer; its post button removes the sheet, appends one record to
 * shares.jsonl in the storage folder and, after the loop runs, dispatches "complete", while its
 * cancel button dispatches "cancel" and records nothing. The messaging bridge accepts every send,
 * appends each to wechat.jsonl and reports each result as "0" only once the loop is pumped. SetUp
 * registers both native sides, and the sheet() and press() helpers find the topmost sheet and tap
 * the centre of one of its buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "StandInFixture.h"
#include "bridges/social/SocialUI.h"
#include "bridges/wechat/WeChat.h"
#include "native/social/ComposeSheetView.h"
#include "native/social/SocialNative.h"
#include "native/wechat/WeChatNative.h"
#include "rt/core/Function.h"
#include "rt/pictures/ImageCodec.h"
#include "support/JsonLines.h"

using marbek::SocialUI;
using marbek::WeChat;
using marbek::native::ComposeSheetView;

namespace marbek::testing {
namespace {

class ShareStandInTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        marbek::native::registerSocialNative();
        marbek::native::registerWeChatNative();
    }
    std::shared_ptr<ComposeSheetView> sheet() const {
        // The last view of the layer is the topmost; the result is null when the layer is empty or
        // that view is not a compose sheet.
        return layer().empty() ? nullptr : std::dynamic_pointer_cast<ComposeSheetView>(layer().views().back());
    }
    // Taps the centre of the button's rectangle, the same press and release a script's tap gives.
    static void press(const ComposeSheetView& view, int button) {
        const auto& r = view.buttonRects().at(button);
        ASSERT_TRUE(tap(r.x + r.w / 2, r.y + r.h / 2));
    }
    // Launches a sheet for Twitter with a 40 x 30 picture, a link and a text.
    std::shared_ptr<SocialUI> launchShare(std::vector<std::string>& events) {
        auto share = SocialUI::make("Twitter");
        for (const char* type : {"complete", "cancel", "error"})
            share->addEventListener(type, rt::fn([&events](const rt::Value& e) { events.push_back(e.get("type").toString()); }));
        // A 40 x 30 opaque picture in one colour, which the drawing check below counts pixel by
        // pixel.
        EXPECT_TRUE(share->addImage(std::make_shared<rt::BitmapData>(40, 30, false, 0xFFCC3366)));
        EXPECT_TRUE(share->addURL("http://game.example/marbek"));
        EXPECT_TRUE(share->setMessage("<b>我的新装扮</b>"));
        share->launch();
        return share;
    }
};

TEST_F(ShareStandInTest, PostedShareLandsInTheJsonLines) {
    std::vector<std::string> events;
    auto share = launchShare(events);
    auto view = sheet();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->content().service, "Twitter");
    // The message is neither stripped of its tags nor escaped on the sheet.
    EXPECT_EQ(view->content().message, "<b>我的新装扮</b>");  // shown as it is, tags and all
    // The layer takes the tap (true) though it hits no button, so neither the stage nor the sheet
    // acts on it.
    EXPECT_TRUE(tap(2, 2));                                  // beside the sheet: nothing

    // The sheet shows the picture (kept beside the test program for a person to look at).
    const int w = layer().stageWidth(), h = layer().stageHeight();
    // The whole layer is drawn onto a surface the size of the stage, as it would cover the game.
    rt::SurfacePtr screen = rt::makeImageSurface(w, h);
    layer().drawOnto(screen.get(), w, h);
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(screen.get()));
    const int stride = cairo_image_surface_get_stride(screen.get()) / 4;
    int pictureInk = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pictureInk += px[y * stride + x] == 0xFFCC3366u;
    // More than half of the 1200 picture pixels (600) must show its exact colour, which allows for
    // the picture being scaled or clipped on the sheet.
    EXPECT_GT(pictureInk, 40 * 30 / 2);
    std::error_code ec;
    std::filesystem::create_directories("native-device-shots", ec);
    // The row length passed is stride * 4, the stride back in bytes.
    rt::image::writePngFile("native-device-shots/compose-sheet.png", rt::PixelsRef{px, w, h, stride * 4});

    press(*view, ComposeSheetView::kPost);
    // Posting takes the sheet off the layer at once.
    EXPECT_TRUE(layer().empty());
    pump();
    // "complete" is dispatched only after pump(), not during the tap.
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    const auto lines = jsonLines(storage_ / "shares.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "Twitter");
    EXPECT_EQ(lines[0]["message"], "<b>我的新装扮</b>");
    EXPECT_EQ(lines[0]["url"], "http://game.example/marbek");
    // The record keeps the picture's size, 40 x 30, rather than its pixels.
    EXPECT_EQ(lines[0]["image"]["width"], 40);
    EXPECT_EQ(lines[0]["image"]["height"], 30);
}

TEST_F(ShareStandInTest, CancelRecordsNothingAndASheetOutlivesItsShareObject) {
    std::vector<std::string> events;
    auto share = launchShare(events);
    // sheet() is dereferenced unchecked here; launchShare has just put the sheet on top.
    press(*sheet(), ComposeSheetView::kCancel);
    pump();
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    // A cancelled share leaves shares.jsonl without any line.
    EXPECT_TRUE(jsonLines(storage_ / "shares.jsonl").empty());

    // The game keeps no share object once it has launched the sheet.
    std::vector<std::string> unheard;
    // The share object is dropped right after launch; the sheet stays on the layer and still
    // records its post.
    launchShare(unheard).reset();
    ASSERT_TRUE(sheet());
    press(*sheet(), ComposeSheetView::kPost);
    pump();
    EXPECT_EQ(jsonLines(storage_ / "shares.jsonl").size(), 1u);
}

TEST_F(ShareStandInTest, LongTextsKeepTheSheetsButtonsOnTheScreen) {
    std::string longText;
    // 400 repetitions of a 10-character piece make a 4000-character message and a link as long.
    for (int i = 0; i < 400; ++i) longText += "long text ";
    marbek::native::ComposeContent content{"Facebook", longText, "http://x/" + longText, true,
                                           rt::makeImageSurface(2000, 3000)};
    ComposeSheetView view(std::move(content));
    // Every button must lie wholly between the top of the stage and its height, however the texts
    // and picture are laid out.
    for (const auto& r : view.buttonRects()) {
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.h, layer().stageHeight());
    }
}

TEST_F(ShareStandInTest, MessagingStandInAcceptsAndRecordsEveryMessage) {
    // The file holds no real picture; the bridge records the send without decoding it.
    storage_.write("temp.png", "jpeg bytes");
    auto wx = WeChat::getInstance();
    std::vector<std::string> results;
    wx->addEventListener("onSendResult", rt::fn([&results](const rt::Value& e) { results.push_back(e.get("data").toString()); }));
    EXPECT_TRUE(wx->registerApp("wx1006"));
    EXPECT_TRUE(wx->isWXAppInstalled());
    EXPECT_TRUE(wx->isWXAppSupportApi());
    EXPECT_TRUE(wx->sendLinkMessage("http://img/1006.png", "http://game", "Marbek", "一起来换装", 1));
    EXPECT_TRUE(wx->sendImageMessage(storage_ / "temp.png", "Marbek", 0));
    // A file that does not exist is still accepted: the record notes imageExists false and the
    // trace a warning.
    EXPECT_TRUE(wx->sendImageMessage(storage_ / "gone.png", "Marbek", 0));
    // The auth request alone is refused.
    EXPECT_FALSE(wx->sendAuthRequest("s"));
    EXPECT_TRUE(results.empty());
    // No result arrives during the calls; three pumps deliver one "0" for each accepted send.
    pump(3);
    EXPECT_EQ(results, (std::vector<std::string>{"0", "0", "0"}));

    const auto lines = jsonLines(storage_ / "wechat.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "link");
    EXPECT_EQ(lines[0]["scene"], 1);
    EXPECT_EQ(lines[0]["title"], "Marbek");
    EXPECT_EQ(lines[0]["text"], "一起来换装");
    EXPECT_EQ(lines[0]["link"], "http://game");
    EXPECT_EQ(lines[1]["kind"], "image");
    // The image is recorded by its path in the storage folder.
    EXPECT_EQ(lines[1]["image"], storage_ / "temp.png");
    EXPECT_EQ(lines[1]["imageExists"], true);
    EXPECT_EQ(lines[2]["imageExists"], false);
    EXPECT_TRUE(trace.contains("the image to send is missing")) << trace.text();
}

}  // namespace
}  // namespace marbek::testing
