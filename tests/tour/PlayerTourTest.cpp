// A player's tour of the whole game through the real program run headless on
// a fresh storage folder, one tour per device profile. Every step is a start
// of the program on the same storage folder: the opening (close the start
// advertisement where there is one, tap the start button), the step's own
// taps, quit. So after each step the save is read back as the next start
// finds it, and every step also proves that a restart keeps what the step did.
//
// Each step names its key screenshot; it must differ from the key screenshot
// of the step before, and the step's checks look at the pixels where the art
// puts its buttons and signs, at the save, and at what the desktop stand-ins
// recorded in the storage folder. The screenshots stay under
// tests/e2e-shots/<Suite.Test>/ of the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Wardrobe.h"
#include "rt/pictures/ImageCodec.h"
#include "support/JsonLines.h"
#include "support/RemoteServerProcess.h"
#include "support/EndToEnd.h"
#include "support/TempDir.h"

namespace marbek::testing {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- taps
// Places on the 640 x 1136 screen, as the art lays out its buttons.
constexpr const char* kStart = "tap 320 1020\nwait 6000\n";
constexpr const char* kBack = "tap 40 35\nwait 700\n";  // every screen's back arrow
constexpr const char* kShopBack = "tap 40 35\nwait 2000\n";  // the shop's slides take longer
// The main screen's bottom row.
constexpr const char* kShop = "tap 68 885\nwait 1500\n";
constexpr const char* kTasks = "tap 192 885\nwait 700\n";
constexpr const char* kAchievements = "tap 316 885\nwait 700\n";
constexpr const char* kScene = "tap 440 885\nwait 1500\n";
constexpr const char* kOptions = "tap 564 892\nwait 800\n";
// The option buttons above it, shown by the options button.
constexpr const char* kCamera = "tap 564 444\nwait 3000\n";
constexpr const char* kMusic = "tap 564 556\nwait 500\n";
constexpr const char* kReset = "tap 564 780\nwait 500\n";
// The task list's first bar, and the dialog's accept (later submit) and close buttons.
constexpr const char* kTaskOne = "tap 320 165\nwait 400\n";
constexpr const char* kAccept = "tap 208 658\nwait 600\n";
constexpr const char* kCloseDialog = "tap 320 658\nwait 600\n";
// The wardrobe: the hanger, a type's panel, its first and second items; a
// tap beside the panels closes one.
constexpr const char* kWardrobe = "tap 600 270\nwait 1000\n";
constexpr const char* kHairs = "tap 555 80\nwait 1000\n";
constexpr const char* kTops = "tap 555 230\nwait 1000\n";
constexpr const char* kFirstItem = "tap 555 65\nwait 500\n";
constexpr const char* kSecondItem = "tap 555 215\nwait 500\n";
constexpr const char* kCloseWardrobe = "tap 100 600\nwait 1000\ntap 100 600\nwait 1500\n";
// The shop: tops, the second top of the first page; back to the
// categories, the dresses, their page 2 and its first dress; the buy
// dialog's yes and no.
constexpr const char* kShopTopTwo = "tap 245 150\nwait 1500\ntap 245 175\nwait 800\n";
constexpr const char* kShopDressPageTwo = "tap 395 150\nwait 2500\ndrag 500 860 200 860 300\nwait 2500\ntap 95 150\nwait 800\n";
constexpr const char* kBuyYes = "tap 200 562\nwait 1500\n";
constexpr const char* kBuyNo = "tap 440 562\nwait 800\n";
// The photo panel: the share row's first button (chat), save to album, cancel.
constexpr const char* kShareChat = "tap 65 946\nwait 1000\n";
constexpr const char* kSaveToAlbum = "tap 175 1079\nwait 1000\n";
constexpr const char* kClosePhoto = "tap 465 1079\nwait 1500\n";
// The device alert's first button, and the middle of a one-button alert.
constexpr const char* kAlertFirst = "tap 185 640\nwait 500\n";
constexpr const char* kAlertOnly = "tap 320 640\nwait 500\n";

// ---------------------------------------------------------------- boxes and colours
const PixelBox kModelHair{200, 100, 440, 440};
const PixelBox kFreeCoinsButton{14, 88, 214, 150};
const PixelBox kModelTop{220, 270, 420, 480};
const PixelBox kScenery{0, 260, 180, 820};        // left of the model, below the coin buttons
const PixelBox kAlertBody{60, 470, 580, 590};      // the device alert's box
const PixelBox kNoCoinsSign{125, 448, 515, 498};   // the buy dialog's not-enough-coins sign
const PixelBox kMusicButton{520, 512, 608, 600};
const PixelBox kOptionColumn{508, 388, 620, 836};  // camera, music, share, reset
const PixelBox kSocialHidden{250, 908, 640, 1000}; // weibo, twitter, facebook of the share row
const PixelBox kFirstTaskStamp{440, 110, 580, 220};
const PixelBox kSecondTaskLock{460, 250, 560, 350};
const PixelBox kFirstGoalStamp{60, 130, 170, 200};
const PixelBox kAdCoinsButton{14, 168, 214, 230};
const PixelBox kAdClose{552, 24, 616, 88};         // the interstitial's close button
const PixelBox kWallArea{0, 70, 640, 960};         // the wall's full-view picture, below its close button
const PixelBox kWallClose{580, 10, 630, 60};
const PixelBox kBannerStrip{0, 965, 560, 1055};    // the campaign banner, left of its close button
constexpr uint32_t kAlertGrey = 0xF6F6F6;  // a little darker over a dimmed screen
constexpr uint32_t kMusicOnBlue = 0x61AFE5;

// ---------------------------------------------------------------- save and records
// The coins in the bag; a bag never saved holds a new player's.
int coins(const rt::Value& save) {
    const rt::Value bag = save.get("LOCAL_DATA_BAG");
    return bag.isObject() ? bag.get("money").toInt32() : 500;
}
bool owns(const rt::Value& save, int id) {
    const rt::Value bag = save.get("LOCAL_DATA_BAG");
    auto list = bag.isObject() ? bag.get("list").asArray() : nullptr;
    if (!list) return false;
    for (const auto& v : list->toVector())
        if (v.toInt32() == id) return true;
    return false;
}
// The item worn in a slot; -1 while no outfit was ever saved.
int worn(const rt::Value& save, int type) {
    const rt::Value outfit = save.get("LOCAL_DATA_PLAYER");
    return outfit.isArray() ? outfit.at(type).toInt32() : -1;
}

// The events the game logged through the event analytics, in order.
std::vector<std::string> loggedEvents(const fs::path& storage) {
    std::vector<std::string> out;
    for (const auto& r : jsonLines(storage / "analytics.jsonl"))
        if (r.value("function", "") == "flurry_logEvent") out.push_back(r["arguments"].at(0).get<std::string>());
    return out;
}
size_t countOf(const std::vector<std::string>& list, const std::string& item) {
    return size_t(std::count(list.begin(), list.end(), item));
}
std::vector<fs::path> albumPictures(const fs::path& storage) {
    std::vector<fs::path> out;
    if (fs::is_directory(storage / "album"))
        for (const auto& e : fs::directory_iterator(storage / "album"))
            if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

// Pixels of the three social buttons that only iOS shows (coral, sky and
// lavender circles) in their places on the share panel.
size_t socialButtons(const Picture& p) {
    return p.countNear(0xEE7B67, 16, kSocialHidden) + p.countNear(0x61AFE5, 16, kSocialHidden) +
           p.countNear(0xB9A0F0, 24, kSocialHidden);
}

// Two colours of a fixture picture of the server (its checks), to find it on screen.
std::pair<uint32_t, uint32_t> checkColours(const std::string& relative) {
    const std::string bytes = readText((fs::path(MARBEK_REMOTE_FIXTURES) / relative).string());
    auto px = rt::image::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const uint32_t first = px.pixels.at(0) & 0xFFFFFF;
    for (uint32_t c : px.pixels)
        if ((c & 0xFFFFFF) != first) return {first, c & 0xFFFFFF};
    return {first, first};
}

// ---------------------------------------------------------------- the tour
struct Step;

// What a step's check sees: its run, the shots of every step so far by name,
// the save the step before left, and the storage folder.
struct Seen {
    const RunResult& run;
    const std::map<std::string, Picture>& shots;
    const rt::Value& saveBefore;
    fs::path storage;
    int starts;  // of the program so far, this one included

    const Picture& shot(const std::string& name) const {
        auto it = shots.find(name);
        if (it == shots.end()) throw std::out_of_range("no screenshot " + name);
        return it->second;
    }
};

struct Step {
    std::string name;     // its key screenshot is name + ".png"
    std::string actions;  // played after the opening; shots named in it
    std::function<void(const Seen&)> check;
    std::vector<std::string> args = {};  // added to the profile's for this start
    bool endsItself = false;  // the step's last screenshot must not be written: the program left before
    std::string opening = {};  // in place of the profile's opening, when given
};

struct Profile {
    std::vector<std::string> args;
    std::string opening;  // from the program's start to the main screen
};

void tour(const Profile& profile, const std::vector<Step>& steps) {
    EndToEnd game;
    std::map<std::string, Picture> shots;
    rt::Value saveBefore;
    std::string before;  // the key screenshot of the step before
    int starts = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + step.name);
        const std::string script = (step.opening.empty() ? profile.opening : step.opening) + step.actions + "quit\n";
        ++starts;
        std::vector<std::string> args = profile.args;
        args.insert(args.end(), step.args.begin(), step.args.end());
        auto run = game.run(script, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (step.endsItself) {
            ASSERT_EQ(run.missingShots.size(), 1u) << "the program did not end where the step ends it";
        } else {
            ASSERT_TRUE(run.missingShots.empty()) << run.missingShots.front() << "\n" << run.err;
        }
        ASSERT_EQ(run.saveError, "");
        for (const auto& p : run.shots) shots[p.name] = p;
        const std::string key = step.name + ".png";
        ASSERT_TRUE(shots.count(key)) << "the step takes no screenshot " << key;
        if (!before.empty())
            EXPECT_GT(shots[key].countChanged(shots[before], 40), 2000u) << key << " looks like " << before;
        step.check(Seen{run, shots, saveBefore, fs::path(game.storage()), starts});
        if (::testing::Test::HasFatalFailure()) return;
        saveBefore = run.save;
        before = key;
    }
}

// The hair of the initial bag that the model does not wear at first: the
// first item of the hairs' showcase.
int otherHair() {
    const auto outfit = art::initialOutfit();
    for (const auto& owned : art::initialClothing())
        if (owned.type == art::kHair)
            for (int id : owned.ids)
                if (std::find(outfit.begin(), outfit.end(), id) == outfit.end()) return id;
    return 0;
}

// The game's own data: a new player has 500 coins; the second top of the
// shop's first page is 2002 (170 coins); the dresses' page 2 begins with 3013
// (500 coins); the daily login bonus is 100 coins, the timed free coins 50. Task 1 asks for two items of its series, the hair and that
// top, put on after it was accepted, and pays 100 coins.
constexpr int kNewPlayerCoins = 500, kLoginBonus = 100, kFreeCoins = 50, kTopTwo = 2002, kTopTwoPrice = 170, kDearDress = 3013, kTaskPay = 100;
// A claim of the ad coins pays 30.
constexpr int kAdCoins = 30;

// The steps both phone profiles share, up to the scenes. The first start
// plays `welcome` (the profile's greetings) before the main screen is clear;
// `first` is the player's coins once it has.
std::vector<Step> phoneSteps(const std::string& welcome, std::function<void(const Seen&)> welcomed, int first) {
    const int hair = otherHair();
    return {
        {"start", welcome + "shot start.png\n" + kAchievements + "shot goals-before.png\n" + kBack,
         [welcomed, first](const Seen& s) {
             welcomed(s);
             EXPECT_EQ(coins(s.run.save), first);
         }},
        {"accept", std::string(kTasks) + "shot tasks-before.png\n" + kTaskOne + "shot accept.png\n" + kAccept +
                       "shot accepted.png\n" + kCloseDialog + kBack,
         [](const Seen& s) {
             EXPECT_GT(s.shot("accepted.png").countChanged(s.shot("accept.png"), 40), 1000u) << "the dialog answered";
             auto status = taskStatuses(s.run.save);
             ASSERT_FALSE(status.empty());
             EXPECT_NE(status[0], taskStatuses(s.saveBefore).empty() ? -1 : taskStatuses(s.saveBefore)[0]);
         }},
        {"dress", std::string(kWardrobe) + kHairs + kSecondItem + "shot dress.png\n" + kCloseWardrobe + "shot dressed.png\n",
         [hair](const Seen& s) {
             EXPECT_EQ(worn(s.run.save, art::kHair), hair);
             EXPECT_GT(s.shot("dressed.png").countChanged(s.shot("start.png"), 40, kModelHair), 5000u);
             EXPECT_GT(s.shot("dress.png").countChanged(s.shot("dressed.png"), 40, PixelBox{480, 0, 640, 1136}), 20000u)
                 << "the showcase covers the right edge while open";
         }},
        {"shop", std::string(kShop) + kShopTopTwo + "shot buy-top.png\n" + kBuyYes + "shot shop.png\n" + kShopBack +
                     kShopDressPageTwo + "shot buy-dress.png\n" + kBuyYes + "shot no-coins.png\n" + kBuyNo + kShopBack + kShopBack,
         [first](const Seen& s) {
             EXPECT_TRUE(owns(s.run.save, kTopTwo));
             EXPECT_FALSE(owns(s.run.save, kDearDress));
             EXPECT_EQ(coins(s.run.save), first - kTopTwoPrice);
             EXPECT_GT(s.shot("no-coins.png").countChanged(s.shot("buy-dress.png"), 24, kNoCoinsSign), 5000u);
             EXPECT_LT(s.shot("no-coins.png").countChanged(s.shot("buy-dress.png"), 24, PixelBox{0, 0, 640, 440}), 200u);
         }},
        {"wear", std::string(kWardrobe) + kTops + kFirstItem + kCloseWardrobe + "shot wear.png\n",
         [](const Seen& s) {
             EXPECT_EQ(worn(s.run.save, art::kTop), kTopTwo);
             EXPECT_GT(s.shot("wear.png").countChanged(s.shot("dressed.png"), 40, kModelTop), 3000u);
         }},
        {"submit", std::string(kTasks) + kTaskOne + "shot submit.png\n" + kAccept + "shot tasks-after.png\n" + kBack,
         [first](const Seen& s) {
             EXPECT_EQ(taskStatuses(s.run.save), (std::vector<int>{4, 1, 0, 0, 0, 0, 0, 0}));
             EXPECT_EQ(coins(s.run.save), first - kTopTwoPrice + kTaskPay);
             const auto& after = s.shot("tasks-after.png");
             EXPECT_GT(after.countChanged(s.shot("tasks-before.png"), 40, kFirstTaskStamp), 1000u);
             EXPECT_GT(after.countChanged(s.shot("tasks-before.png"), 40, kSecondTaskLock), 1000u);
         }},
        {"goals", std::string(kAchievements) + "shot goals.png\n" + kBack,
         [](const Seen& s) {
             EXPECT_GT(s.shot("goals.png").countChanged(s.shot("goals-before.png"), 40, kFirstGoalStamp), 500u);
         }},
        {"scene", std::string("shot scene-0.png\n") + kScene + "shot scene-1.png\n" + kScene + "shot scene-2.png\n" +
                      kScene + "shot scene.png\n",
         [](const Seen& s) {
             // Each change shows another background beside the model.
             EXPECT_GT(s.shot("scene-1.png").countChanged(s.shot("scene-0.png"), 40, kScenery), 20000u);
             EXPECT_GT(s.shot("scene-2.png").countChanged(s.shot("scene-1.png"), 40, kScenery), 20000u);
             EXPECT_GT(s.shot("scene.png").countChanged(s.shot("scene-2.png"), 40, kScenery), 20000u);
         }},
    };
}

}  // namespace

TEST(PlayerTour, OnTheIosProfileAgainstTheLoopbackServer) {
    // With the campaign list and the ad configuration served, the wall comes
    // over every start and interstitials over the shop, the scenes and the
    // coins. So the tour's steps play against a copy of the server's files
    // without those two lists, and the ads step alone against the whole
    // fixtures. Its script waits for the network (`wait net`) where the
    // requests go out, so their answers reach the game at fixed frames and
    // the ads come at the same moment of game time in every run.
    TempDir quietRoot("marbek-tour-remote");
    fs::copy(MARBEK_REMOTE_FIXTURES, quietRoot.path(), fs::copy_options::recursive);
    fs::remove_all(fs::path(quietRoot.path()) / "mob" / "xml" / "campaign");
    fs::remove_all(fs::path(quietRoot.path()) / "mob" / "xml" / "1006");
    RemoteServerProcess server(quietRoot.path());
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    RemoteServerProcess adServer;  // the whole fixtures
    ASSERT_FALSE(adServer.base().empty()) << "remote-server did not start";
    Profile ios{{"--device", "ios", "--no-browser"}, std::string("wait 4000\n") + kStart};
    constexpr int first = kNewPlayerCoins + kLoginBonus;
    // The first start of the day: the login bonus's alert.
    const std::string welcome = std::string("shot login.png\n") + kAlertOnly;
    auto steps = phoneSteps(welcome, [](const Seen& s) {
        const size_t box = size_t(kAlertBody.x1 - kAlertBody.x0) * (kAlertBody.y1 - kAlertBody.y0);
        EXPECT_GT(s.shot("login.png").countNear(kAlertGrey, 4, kAlertBody), box / 2) << "the login alert";
        EXPECT_EQ(countOf(loggedEvents(s.storage), "StartGame"), 1u);
    }, first);
    steps.push_back({"options", std::string(kOptions) + "shot options.png\n" + kMusic + "shot music-off.png\n" + kMusic +
                                    "shot music-on.png\n" + kReset + "shot reset-asked.png\n" + kAlertFirst +
                                    "shot reset.png\n" + kOptions,
                     [](const Seen& s) {
                         const auto& options = s.shot("options.png");
                         EXPECT_GT(options.countChanged(s.shot("scene.png"), 40, kOptionColumn), 10000u);
                         EXPECT_GT(options.countNear(kMusicOnBlue, 12, kMusicButton), 1000u);
                         EXPECT_LT(s.shot("music-off.png").countNear(kMusicOnBlue, 12, kMusicButton), 100u);
                         EXPECT_GT(s.shot("music-on.png").countNear(kMusicOnBlue, 12, kMusicButton), 1000u);
                         const size_t box = size_t(kAlertBody.x1 - kAlertBody.x0) * (kAlertBody.y1 - kAlertBody.y0);
                         EXPECT_GT(s.shot("reset-asked.png").countNear(kAlertGrey, 4, kAlertBody), box / 2);
                         EXPECT_LT(s.shot("reset.png").countNear(kAlertGrey, 4, kAlertBody), box / 10);
                         EXPECT_GT(s.shot("reset.png").countChanged(options, 40, kModelHair), 5000u);
                         // The outfit is off; the bag keeps what was bought.
                         EXPECT_NE(worn(s.run.save, art::kTop), kTopTwo);
                         EXPECT_TRUE(owns(s.run.save, kTopTwo));
                         EXPECT_EQ(coins(s.run.save), coins(s.saveBefore));
                     }});
    steps.push_back({"photo", std::string(kOptions) + kCamera + "shot photo.png\n" + kSaveToAlbum + "shot saved.png\n" +
                                  kAlertOnly + kShareChat + kClosePhoto + kOptions + "shot after-photo.png\n",
                     [](const Seen& s) {
                         EXPECT_GT(s.shot("photo.png").countChanged(s.shot("reset.png"), 40, PixelBox{0, 846, 640, 1136}),
                                   50000u)
                             << "the photo panel rose over the bottom row";
                         EXPECT_GT(socialButtons(s.shot("photo.png")), 3000u) << "weibo, twitter, facebook";
                         const size_t box = size_t(kAlertBody.x1 - kAlertBody.x0) * (kAlertBody.y1 - kAlertBody.y0);
                         EXPECT_GT(s.shot("saved.png").countNear(kAlertGrey, 4, kAlertBody), box / 2) << "saved: the alert";
                         ASSERT_EQ(albumPictures(s.storage).size(), 1u);
                         EXPECT_GT(fs::file_size(albumPictures(s.storage).front()), 1000u);
                         auto shares = jsonLines(s.storage / "wechat.jsonl");
                         ASSERT_EQ(shares.size(), 1u);
                         EXPECT_EQ(shares[0].value("kind", ""), "image");
                         EXPECT_EQ(shares[0].value("scene", -1), 0) << "the chat scene";
                         EXPECT_TRUE(shares[0].value("imageExists", false));
                         EXPECT_EQ(countOf(loggedEvents(s.storage), "ImageWXSceneSession"), 1u);
                     }});
    steps.push_back({"coins", "wait 3000\nshot coins-due.png\ntap 110 120\nwait 1500\nshot coins.png\n" +
                                  std::string(kAlertOnly),
                     [](const Seen& s) {
                         const size_t box = size_t(kAlertBody.x1 - kAlertBody.x0) * (kAlertBody.y1 - kAlertBody.y0);
                         EXPECT_GT(s.shot("coins.png").countNear(kAlertGrey, 4, kAlertBody), box / 2) << "the coins' alert";
                         EXPECT_GT(s.shot("coins.png").countChanged(s.shot("coins-due.png"), 40, kFreeCoinsButton), 1000u)
                             << "the button went back to its countdown";
                         EXPECT_EQ(coins(s.run.save), coins(s.saveBefore) + kFreeCoins);
                         EXPECT_EQ(countOf(loggedEvents(s.storage), "FreeCoins"), 1u);
                     }});
    // The ads: the start interstitial over the start screen and its close
    // button; after the start tap the wall (the fixtures' full-view campaign)
    // and the banner, each tapped once (their links logged, the server's
    // banner counter counted) and closed; the ad-coins offer, 30 s after the
    // main screen opened, claimed. The holds for the network have a limit
    // only a server that never answers reaches.
    const std::string adsOpening = "wait net 120000\nwait 4000\nshot ad-start.png\n"
                                   "tap 584 56\nwait 1000\nshot ad-closed.png\n"
                                   "tap 320 1020\nwait net 120000\nwait 2500\n";
    steps.push_back({"ads",
                     "shot ads.png\ntap 320 500\nwait 500\ntap 606 34\nwait 1500\nshot banner.png\n"
                     "tap 100 1010\nwait 1000\ntap 604 994\nwait 1000\nshot banner-closed.png\n"
                     "wait 25000\nshot adcoins-due.png\ntap 110 200\nwait 1500\nshot adcoins.png\n" +
                         std::string(kAlertOnly),
                     [](const Seen& s) {
                         // The interstitial covers the start screen, its close button top right.
                         const auto& ad = s.shot("ad-start.png");
                         const auto& startScreen = s.shot("ad-closed.png");
                         EXPECT_GT(ad.countChanged(startScreen, 40), 500000u) << "the interstitial covers the screen";
                         EXPECT_GT(ad.countChanged(startScreen, 40, kAdClose), 1500u) << "its close button";
                         // The wall: the full-view picture with its close button, over the main screen.
                         const auto& wall = s.shot("ads.png");
                         const auto& banner = s.shot("banner.png");
                         const auto [wallA, wallB] = checkColours("mob/img/campaign4.png");
                         EXPECT_GT(wall.countNear(wallA, 4, kWallArea), 100000u);
                         EXPECT_GT(wall.countNear(wallB, 4, kWallArea), 100000u);
                         EXPECT_LT(banner.countNear(wallA, 4, kWallArea), 1000u) << "the wall closed";
                         EXPECT_GT(wall.countChanged(banner, 40, kWallClose), 800u) << "the wall's close button";
                         // The banner under the game, until its close button took it away.
                         const auto [bannerA, bannerB] = checkColours("mob/img/campaign0.png");
                         EXPECT_GT(banner.countNear(bannerA, 4, kBannerStrip), 15000u);
                         EXPECT_GT(banner.countNear(bannerB, 4, kBannerStrip), 15000u);
                         EXPECT_LT(s.shot("banner-closed.png").countNear(bannerA, 4, kBannerStrip), 500u);
                         EXPECT_TRUE(s.run.errHas("navigateToURL (browser off): http://example.invalid/game4")) << s.run.err;
                         EXPECT_TRUE(s.run.errHas("navigateToURL (browser off): http://example.invalid/game0")) << s.run.err;
                         // The ad coins: the offer lit, then claimed: the alert, 30 coins, the button dimmed.
                         const auto& claimed = s.shot("adcoins.png");
                         EXPECT_GT(claimed.countChanged(s.shot("adcoins-due.png"), 40, kAdCoinsButton), 1500u);
                         EXPECT_GT(claimed.countChanged(s.shot("banner-closed.png"), 40, kAdCoinsButton), 1500u)
                             << "no offer before 30 s";
                         const size_t box = size_t(kAlertBody.x1 - kAlertBody.x0) * (kAlertBody.y1 - kAlertBody.y0);
                         EXPECT_GT(claimed.countNear(kAlertGrey, 4, kAlertBody), box / 2) << "the ad coins' alert";
                         EXPECT_EQ(coins(s.run.save), coins(s.saveBefore) + kAdCoins);
                         EXPECT_EQ(countOf(loggedEvents(s.storage), "AdTouch"), 1u);
                     },
                     {"--remote", adServer.base()}, false, adsOpening});
    steps.push_back({"away", "deactivate\nwait 1000\nactivate\nwait 2000\nshot away.png\n", [](const Seen& s) {
                         EXPECT_LT(s.shot("away.png").countChanged(s.shot("after-photo.png"), 40, kModelHair), 200u);
                         EXPECT_EQ(coins(s.run.save), coins(s.saveBefore));
                         // Leaving left a reminder with the device.
                         std::ifstream in(s.storage / "notifications.json");
                         ASSERT_TRUE(in) << "no reminder file";
                         const auto pending = nlohmann::json::parse(in).at("notifications");
                         ASSERT_FALSE(pending.empty());
                         EXPECT_FALSE(pending[0].value("message", "").empty());
                         EXPECT_GT(pending[0].value("fireTime", int64_t(0)), int64_t(1700000000)) << "seconds since 1970";
                     }});
    steps.push_back({"restart", std::string("shot main.png\n") + kTasks + "shot restart.png\n" + kBack, [](const Seen& s) {
                         // Everything the tour did is there again.
                         const auto& save = s.run.save;
                         EXPECT_EQ(coins(save), first - kTopTwoPrice + kTaskPay + kFreeCoins + kAdCoins);
                         EXPECT_TRUE(owns(save, kTopTwo));
                         EXPECT_EQ(taskStatuses(save), (std::vector<int>{4, 1, 0, 0, 0, 0, 0, 0}));
                         for (int type = 0; type < art::kClothingTypes; ++type)
                             EXPECT_EQ(worn(save, type), worn(s.saveBefore, type)) << "type " << type;
                         EXPECT_LT(s.shot("main.png").countChanged(s.shot("away.png"), 40, kModelHair), 200u);
                         const auto& tasks = s.shot("restart.png");
                         EXPECT_GT(tasks.countChanged(s.shot("tasks-before.png"), 40, kFirstTaskStamp), 1000u);
                         EXPECT_GT(tasks.countChanged(s.shot("tasks-before.png"), 40, kSecondTaskLock), 1000u);
                         EXPECT_EQ(countOf(loggedEvents(s.storage), "StartGame"), size_t(s.starts)) << "one a start";
                     }});
    for (auto& step : steps)
        if (step.args.empty()) step.args = {"--remote", server.base()};
    tour(ios, steps);
    if (::testing::Test::HasFatalFailure()) return;

    // What the servers saw: the more-games list and one daily statistics ping
    // at every start, counted; the ads step's the configuration, the campaign
    // list and its pictures, and the two taps on the wall and the banner.
    const std::string log = server.drainLog();
    const size_t quietStarts = steps.size() - 1;
    size_t pings = 0;
    for (size_t at = 0; (at = log.find("GET /stats/dau.xml", at)) != std::string::npos; ++at) ++pings;
    EXPECT_EQ(pings, quietStarts) << log;
    EXPECT_NE(log.find("counter dau.xml " + std::to_string(quietStarts) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("moregame.xml"), std::string::npos) << log;
    const std::string adLog = adServer.drainLog();
    EXPECT_NE(adLog.find("GET /mob/xml/1006/NewAdConfig.xml 200"), std::string::npos) << adLog;
    EXPECT_NE(adLog.find("GET /mob/xml/campaign/campaign.xml?"), std::string::npos) << adLog;
    for (int i = 0; i <= 4; ++i)
        EXPECT_NE(adLog.find("GET /mob/img/campaign" + std::to_string(i) + ".png 200"), std::string::npos) << i;
    EXPECT_NE(adLog.find("counter dau.xml 1\n"), std::string::npos) << adLog;
    EXPECT_NE(adLog.find("counter banner.xml 2\n"), std::string::npos) << adLog;
}

// Android: no login bonus, the share row without the three social networks,
// and the back key pressed twice leaves the game.
TEST(PlayerTour, OnTheAndroidProfile) {
    Profile android{{"--device", "android", "--screen", "640x1136", "--no-browser", "--remote", "http://127.0.0.1:1"},
                    std::string("wait 4000\n") + kStart};
    auto phone = phoneSteps("shot login.png\n", [](const Seen& s) {
        EXPECT_LT(s.shot("login.png").countNear(kAlertGrey, 4, kAlertBody), 1000u) << "no login alert";
    }, kNewPlayerCoins);
    std::vector<Step> steps{phone[0]};
    steps.push_back({"photo", std::string(kOptions) + kCamera + "shot photo.png\n" + kClosePhoto + kOptions,
                     [](const Seen& s) {
                         EXPECT_GT(s.shot("photo.png").countChanged(s.shot("start.png"), 40, PixelBox{0, 846, 640, 1136}),
                                   50000u);
                         EXPECT_LT(socialButtons(s.shot("photo.png")), 100u) << "no weibo, twitter, facebook";
                     }});
    // Once: the game stays; twice within two seconds: it leaves.
    steps.push_back({"back", "shot back.png\nkey back\nwait 500\nshot once.png\nkey back\nwait 500\nshot left.png\n",
                     [](const Seen& s) {
                         EXPECT_EQ(s.run.missingShots.front(), "left.png");
                         EXPECT_LT(s.shot("once.png").countChanged(s.shot("back.png"), 40), 2000u);
                         EXPECT_EQ(coins(s.run.save), kNewPlayerCoins) << "no login bonus on a new day either";
                     },
                     {}, true});
    tour(android, steps);
}

// The desktop: no save survives a start, and no device alert asks first.
TEST(PlayerTour, OnTheDesktopProfile) {
    Profile desktop{{"--device", "desktop", "--screen", "640x1136", "--no-browser", "--remote", "http://127.0.0.1:1"},
                    std::string("wait 4000\n") + kStart};
    auto phone = phoneSteps("shot login.png\n", [](const Seen& s) {
        EXPECT_LT(s.shot("login.png").countNear(kAlertGrey, 4, kAlertBody), 1000u) << "no login alert";
    }, kNewPlayerCoins);
    std::vector<Step> steps{phone[0], phone[3]};  // start, shop
    steps.push_back({"again", "shot again.png\n", [](const Seen& s) {
                         EXPECT_EQ(coins(s.run.save), kNewPlayerCoins) << "the bought top's price is back";
                         EXPECT_FALSE(owns(s.run.save, kTopTwo));
                     }});
    steps.push_back({"reset", std::string(kOptions) + kReset + "shot reset.png\n" + kOptions,
                     [](const Seen& s) {
                         EXPECT_LT(s.shot("reset.png").countNear(kAlertGrey, 4, kAlertBody), 1000u) << "no confirmation";
                         EXPECT_GT(s.shot("reset.png").countChanged(s.shot("again.png"), 40, kModelHair), 5000u)
                             << "the outfit is off at once";
                     }});
    tour(desktop, steps);
}

}  // namespace marbek::testing
