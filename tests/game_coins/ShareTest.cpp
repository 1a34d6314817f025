// The share panel on the real art: where it starts and rests on both screen
// proportions, its way back, the photo file written only by the photo form's
// messaging buttons, the album with its alert on success only, the social
// buttons hidden on Android.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "CoinsFixture.h"
#include "game/ui/share/JUI_Share.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/shell/CameraRoll.h"
#include "support/JsonLines.h"

using namespace marbek;
namespace fs = std::filesystem;

namespace {

// Opaque photo colour; after JPEG coding, its red and blue channels are checked within a
// tolerance, and the album copy is compared exactly on its RGB bits.
constexpr uint32_t kPhotoColour = 0xFF3366CC;

// Opens one share panel per test on a chosen form and device, and counts how many times the panel
// calls its opener back.
struct ShareTest : marbek::testing::CoinsFixture {
    std::shared_ptr<JUI_Share> panel;
    // Bumped by the callback given to openScreen, so tests can check that the panel calls its
    // opener exactly once, and only after it has slid down.
    int closed = 0;

    // Starts a 640-wide world of height h and opens the panel with the counting callback. It gives
    // the panel a 640x960 photo filled with kPhotoColour, then runs 600 so the slide-up has
    // finished, the same run after which the first test finds the resting position.
    void open(const std::string& form, const std::string& device = "ios", int h = 1136) {
        begin(local(2026, 3, 10), {"1_UI.swf", "4_Sound.swf"}, device, 640, h);
        panel = openScreen<JUI_Share>(data, view, ctrl, form, rt::fn([this] { ++closed; }));
        panel->photo(rt::BitmapData::make(640, 960, false, kPhotoColour));
        run(600);  // slid up
    }
    // Looks up a named child of the panel's clip; the tests dereference it at once, so each name
    // they use must exist in both forms.
    std::shared_ptr<rt::DisplayObject> button(const std::string& name) const {
        return panel->model()->getChildByName(name);
    }
    fs::path photoFile() const { return storage / JUI_Share::PHOTO_FILE; }
    // One JSON object per line from the messaging log in storage; tests delete the file before a
    // tap so that only that tap's messages are counted.
    std::vector<nlohmann::json> sent() const { return marbek::testing::jsonLines(storage / "wechat.jsonl"); }
    std::vector<fs::path> album() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error_code overload, a missing album folder, or a file in its place, ends the
        // loop at once and yields an empty list instead of throwing.
        for (const auto& e : fs::directory_iterator(rt::CameraRoll::albumDirectory(), ec)) out.push_back(e.path());
        return out;
    }
};

// The start position is the screen height (just below the bottom edge), and the rest position sits
// 290 above it on both screens: 1136 - 846 = 290 and 960 - 670 = 290.
TEST_F(ShareTest, ThePanelRisesFromTheBottomEdgeOfEitherDesignFrame) {
    struct Case {
        int screenHeight;
        double start, rest;
    };
    for (const Case& c : {Case{1136, 1136, 846}, Case{960, 960, 670}}) {
        SCOPED_TRACE(c.screenHeight);
        begin(local(2026, 3, 10), {"1_UI.swf", "4_Sound.swf"}, "ios", 640, c.screenHeight);
        // No opener is given here, so closing needs no callback.
        panel = openScreen<JUI_Share>(data, view, ctrl, JUI_Share::SHARE_GAME_VIEW, nullptr);
        EXPECT_EQ(panel->model()->y(), c.start);
        run(600);
        EXPECT_EQ(panel->model()->y(), c.rest);
        // Removed before the next case calls begin again with the other height.
        panel->deleteMe();
    }
}

TEST_F(ShareTest, BackSlidesThePanelDownWithoutInputThenClosesItAndCallsTheOpenerOnce) {
    open(JUI_Share::SHARE_PHOTO_VIEW);
    auto clip = panel->model();
    tap(*button("btn_back"));
    // Input is switched off on the clip and its children as soon as back is tapped, so nothing can
    // be pressed while it slides down.
    EXPECT_FALSE(clip->mouseEnabled());
    EXPECT_FALSE(clip->mouseChildren());
    EXPECT_EQ(closed, 0) << "closed only once it is down";
    run(600);
    EXPECT_EQ(clip->y(), 1136);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(clip->parent());
    // Deleting a panel that has already closed must not call the opener a second time.
    panel->deleteMe();
    EXPECT_EQ(closed, 1);
}

TEST_F(ShareTest, ThePhotoFormsMessagingButtonsWriteTheJpegAndSendItsPathTheGameFormSendsTheLink) {
    struct Case {
        const char* form;
        const char* buttonName;
        const char* kind;
        int scene;
    };
    // The game form sends a link and the photo form an image; session maps to scene 0 and timeline
    // to scene 1.
    const std::vector<Case> cases = {
        {JUI_Share::SHARE_GAME_VIEW, "btn_session", "link", 0},
        {JUI_Share::SHARE_GAME_VIEW, "btn_timeline", "link", 1},
        {JUI_Share::SHARE_PHOTO_VIEW, "btn_session", "image", 0},
        {JUI_Share::SHARE_PHOTO_VIEW, "btn_timeline", "image", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.buttonName);
        open(c.form);
        // Both files are removed so that only this tap can have written them; removing a missing
        // file is not an error.
        fs::remove(photoFile());
        fs::remove(storage / "wechat.jsonl");
        tap(*button(c.buttonName));
        auto messages = sent();
        // Asserted rather than expected, because messages[0] is indexed below.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]["kind"], c.kind);
        EXPECT_EQ(messages[0]["scene"], c.scene);
        if (std::string(c.kind) == "link") {
            EXPECT_FALSE(fs::exists(photoFile())) << "the game's link needs no file";
            continue;
        }
        EXPECT_EQ(messages[0]["image"], photoFile().string());
        EXPECT_EQ(messages[0]["imageExists"], true) << "written before the share was asked";
        const std::string bytes = marbek::testing::readText(photoFile().string());
        ASSERT_GT(bytes.size(), 3u);
        // FF D8 is the JPEG start-of-image marker, and the next marker begins with FF.
        EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << "JPEG data, whatever the name says";
        auto px = rt::image::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(px.width, 640u);
        EXPECT_EQ(px.height, 960u);
        // The centre of a 640x960 picture is row 480, column 320: index 480 * 640 + 320 = 307520.
        const uint32_t centre = px.pixels[480 * 640 + 320];
        // The tolerance absorbs JPEG's lossy coding.
        EXPECT_NEAR(int((centre >> 16) & 0xFF), 0x33, 6);
        EXPECT_NEAR(int(centre & 0xFF), 0xCC, 6);

        // The next press writes the photo as it is then.
        panel->photo(rt::BitmapData::make(640, 960, false, 0xFFFFFFFF));
        // The second press rewrites the same file and adds a second line to the log, hence 2
        // messages.
        tap(*button(c.buttonName));
        const std::string again = marbek::testing::readText(photoFile().string());
        auto white = rt::image::decode(reinterpret_cast<const uint8_t*>(again.data()), again.size());
        EXPECT_NEAR(int(white.pixels[480 * 640 + 320] & 0xFF), 0xFF, 3);
        EXPECT_EQ(sent().size(), 2u);
        panel->deleteMe();
    }
}

// The save finishes within run(100): exactly one picture in the album and one alert, titled with
// entry 0 of language message message_4.
TEST_F(ShareTest, SavingToTheAlbumShowsTheAlertOnlyOnceThePictureIsThere) {
    open(JUI_Share::SHARE_PHOTO_VIEW);
    tap(*button("btn_photo"));
    run(100);
    const auto pictures = album();
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), JLanguageDatas::getMessage("message_4")->getIndex(0).toString());
    const std::string bytes = marbek::testing::readText(pictures[0].string());
    auto px = rt::image::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(px.width, 640u);
    // Pixel (10, 10) is compared exactly, with alpha masked off.
    EXPECT_EQ(px.pixels[10 * 640 + 10] & 0xFFFFFF, kPhotoColour & 0xFFFFFF);
}

TEST_F(ShareTest, AnAlbumThatFailsIsReportedWithoutTheSavedAlert) {
    open(JUI_Share::SHARE_PHOTO_VIEW);
    // A file where the album folder should be: the folder cannot be made.
    std::ofstream(rt::CameraRoll::albumDirectory()) << "not a folder";
    // Collects trace output so the failure message can be checked without an alert.
    marbek::testing::TraceCapture trace;
    tap(*button("btn_photo"));
    // Checked both straight after the tap and after the run, so a late alert would also be caught.
    EXPECT_TRUE(alerts().empty());
    run(100);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(trace.contains("did not take the photo")) << trace.text();
}

TEST_F(ShareTest, OnAndroidBothFormsHideTheSocialNetworkButtons) {
    // iOS runs as a control case: there, the same three social buttons are visible.
    for (const char* device : {"ios", "android"}) {
        for (const char* form : {JUI_Share::SHARE_GAME_VIEW, JUI_Share::SHARE_PHOTO_VIEW}) {
            SCOPED_TRACE(std::string(device) + " " + form);
            open(form, device);
            const bool android = std::string(device) == "android";
            for (const char* social : {"btn_twitter", "btn_weibo", "btn_facebook"})
                EXPECT_EQ(button(social)->visible(), !android) << social;
            for (const char* messaging : {"btn_session", "btn_timeline", "btn_back"})
                EXPECT_TRUE(button(messaging)->visible()) << messaging;
            panel->deleteMe();
        }
    }
}

TEST_F(ShareTest, EachSocialButtonOpensAComposeSheetWithThePhoto) {
    open(JUI_Share::SHARE_GAME_VIEW);
    for (const char* social : {"btn_facebook", "btn_twitter", "btn_weibo"}) {
        SCOPED_TRACE(social);
        // Each social tap must add exactly one native view; clearing the layer after each one
        // keeps the counts independent.
        const size_t before = rt::NativeViewLayer::instance().views().size();
        tap(*button(social));
        run(100);
        EXPECT_EQ(rt::NativeViewLayer::instance().views().size(), before + 1);
        rt::NativeViewLayer::instance().clear();
    }
    // The opener was never called, so no share closes the panel.
    EXPECT_EQ(closed, 0) << "the panel stays open after a share";
}

}  // namespace
