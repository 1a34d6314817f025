// A reset of the loop (rt::ResetStatic) puts every static of the program back
// to its value at load: each row changes one static as a run would, and the
// reset must undo it without any help from the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridges/common/BridgeSlot.h"
#include "framework/data/JCampaignDatas.h"
#include "framework/data/JClothingDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JTaskDatas.h"
#include "framework/data/JURLDatas.h"
#include "framework/embedded/EmbeddedImage.h"
#include "framework/system/GameEntry.h"
#include "framework/system/JConfig.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JDocument.h"
#include "framework/utils/HTTP.h"
#include "game/achievement/JAchievementDatas.h"
#include "game/player/JPlayerDatas.h"
#include "game/ui/shop/JUI_BuyClothingView.h"
#include "game/ui/shop/JUI_DescribeView.h"
#include "native/adnet/AdFill.h"
#include "rt/display/BitmapData.h"
#include "rt/display/EncoderOptions.h"
#include "rt/display/Shape.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/files/File.h"
#include "rt/files/Xml.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/library/SymbolLibrary.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Math.h"
#include "rt/system/Multitouch.h"
#include "rt/system/NativeApplication.h"
#include "services/ServiceSettings.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"
#include "services/admob/AdMobManager.h"
#include "services/campaign/JCampaignControl.h"
#include "services/campaign/JMoreGameDatas.h"
#include "support/TempDir.h"
#include "tween/Tween.h"

namespace marbek {
namespace {

// Stores the XML under the key keyOf gives for the type name, where the data tables find it when
// they are first used.
void store(const char* type, const std::string& xml) {
    JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(type), xml);
}

// A slot of the kind a bridge keeps its instance in.
struct SlotOwner {};

using LoaderPtr = std::shared_ptr<rt::URLLoader>;

// Whether the seam `install` sets holds nothing, that is the runtime's own
// default; what it holds is put back unchanged.
template <class Seam>
bool installedIsEmpty(Seam (*install)(Seam)) {
    // The install function gives back what it replaces: putting in null reads the seam, and the
    // held value is then put back, so the check leaves the seam as it found it.
    Seam held = install(nullptr);
    const bool empty = !held;
    install(std::move(held));
    return empty;
}

// Whether the media hooks a start of the program installs are in place: a
// shape drawn into a bitmap paints it, and a bitmap encodes to a PNG file.
bool programMediaHooks() {
    // Both hooks must be set, and must also work: a 4 x 4 red shape is drawn into a transparent 4
    // x 4 bitmap and the bitmap is encoded with PNG options.
    if (!rt::BitmapData::drawHook || !rt::BitmapData::encodeHook) return false;
    auto red = rt::Shape::make();
    red->graphics()->beginFill(0xFF0000);
    red->graphics()->drawRect(0, 0, 4, 4);
    auto target = rt::BitmapData::make(4, 4, true, 0);
    target->draw(red);
    const auto png = target->encode(rt::RectData{0, 0, 4, 4}, rt::Value(std::make_shared<rt::PNGEncoderOptions>()));
    // A PNG file begins with an 8-byte signature whose bytes 1 to 3 spell "PNG"; the size check
    // keeps the reads inside the buffer.
    const bool isPng = png.size() > 8 && png[1] == 'P' && png[2] == 'N' && png[3] == 'G';
    // 2,2 lies inside the red rectangle, so a working draw hook leaves it opaque red.
    return target->getPixel32(2, 2) == 0xFFFF0000u && isPng;
}

// An embedded picture decoded from a folder of the test's own: what was
// decoded stays in the cache, so the picture a later read gives away whether
// the cache kept the first one.
struct EmbeddedPicture {
    // The folder is the test's own, so the picture file can be replaced between reads.
    marbek::testing::TempDir folder{"marbek-reset-picture"};
    // Puts a w x h picture in place of the file and reads it through the cache.
    int widthRead(int w) const {
        // Each call writes a w x 1 green PNG as assets/probe.png, replacing the last one.
        folder.write("assets/probe.png", rt::image::encodePng(rt::image::solid(w, 1, 0xFF00FF00)));
        // The application folder is set again on every read, since a reset of the loop may point
        // it elsewhere.
        rt::File::setApplicationDirectory(folder.path());
        const auto px = EmbeddedImage::pixelsOf("probe.png");
        // 0 when no picture could be decoded.
        return px ? px->width() : 0;
    }
};

// One static: change() must move it away from its load value and atDefault() must then be false;
// after a reset atDefault() must be true again.
struct Row {
    const char* name;
    std::function<void()> change;    // what a run leaves behind
    std::function<bool()> atDefault;  // the value at load
};

TEST(StaticReset, EveryStaticIsBackToItsLoadValue) {
    // The trace console needs a stage to stand on.
    const auto stage = rt::Stage::create(64, 64);
    // Weak pointers taken by two rows: a reset that really drops the singleton lets the old one
    // expire, which a shared pointer held here would prevent.
    std::weak_ptr<JDispatcher> busBefore;
    std::weak_ptr<rt::NativeApplication> appBefore;
    // For the pictures' cache row: a run reads a 2-wide picture, and after a reset a 3-wide file
    // must read as 3, which a cache still holding the first read would not give.
    const EmbeddedPicture picture;
    // The folders a fresh start works out, the storage folder inside one of
    // the test's own (a fresh start makes it), and folders a run may choose.
    const marbek::testing::TempDir dataHome{"marbek-reset-data"}, chosen{"marbek-reset-chosen"};
    // The variable is kept so the end of the test can put it back, or unset it if it was absent.
    const char* dataHomeBefore = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> keptDataHome =
        dataHomeBefore ? std::optional<std::string>(dataHomeBefore) : std::nullopt;
    // A fresh start works out its storage folder from this variable, so a reset puts it inside the
    // test's own folder.
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    rt::Loop::instance().resetForTests();
    // The folders right after a reset are the load values the file folders row compares with.
    const std::string freshApp = rt::File::applicationDirectory()->nativePath();
    const std::string freshStorage = rt::File::applicationStorageDirectory()->nativePath();
    // The device row's load value is "ios" and the input mode's is GESTURE; the scripted random
    // source yields 0.5 three times, so three draws of 0.5 in a row mean it is still installed and
    // any other draw means the reset restored the real source.
    const Row rows[] = {
        {"the stage", [] { rt::Stage::create(8, 8); }, [] { return rt::Stage::current() == nullptr; }},
        {"the class domain",
         [] { rt::ApplicationDomain::currentDomain()->define(std::make_shared<rt::Class>("ResetProbe")); },
         [] { return rt::ApplicationDomain::currentDomain()->definitionNames().empty(); }},
        {"the embedded pictures' cache", [&] { picture.widthRead(2); }, [&] { return picture.widthRead(3) == 3; }},
        {"the media hooks",
         [] {
             // A run that unsets the draw hook and installs an encode hook returning no bytes
             // would fail both of programMediaHooks' checks.
             rt::BitmapData::drawHook = nullptr;
             rt::BitmapData::encodeHook = [](const rt::BitmapData&, const rt::RectData&, const rt::Value&) {
                 return std::vector<uint8_t>{};
             };
             rt::TextField::setMeasureHook(nullptr);
             rt::setSoundFactory(nullptr);
             rt::setSoundCheck(nullptr);
         },
         &programMediaHooks},
        {"the file folders",
         [&] {
             // Both folders are pointed at a folder of the run's own choosing, away from the ones
             // a fresh start works out.
             rt::File::setApplicationDirectory(chosen.path());
             rt::File::setStorageDirectory(chosen.path());
         },
         [&] {
             return rt::File::applicationDirectory()->nativePath() == freshApp &&
                    rt::File::applicationStorageDirectory()->nativePath() == freshStorage;
         }},
        {"JUI_BuyClothingView::isShow", [] { JUI_BuyClothingView::isShow = true; },
         [] { return !JUI_BuyClothingView::isShow; }},
        {"JUI_DescribeView::isShow", [] { JUI_DescribeView::isShow = true; }, [] { return !JUI_DescribeView::isShow; }},
        {"JCampaignControl::openAdWall", [] { JCampaignControl::openAdWall = [](auto&&...) {}; },
         [] { return !JCampaignControl::openAdWall; }},
        {"JCampaignControl::closeButtonPicture", [] { JCampaignControl::closeButtonPicture = [] { return nullptr; }; },
         [] { return !JCampaignControl::closeButtonPicture; }},
        {"JPlayerDatas::rolePoint", [] { JPlayerDatas::rolePoint = rt::Point::make(320, 120); },
         [] { return JPlayerDatas::rolePoint == nullptr; }},
        {"JConfig",
         [] {
             // A run sets the platform and a 640 x 1136 stage; the load values are 0, 960 and 640.
             JConfig::MANUFACTURER = JConfig::MANUFACTURER_ANDROID;
             JConfig::STAGE_WIDTH = 640;
             JConfig::STAGE_HEIGTH = 1136;
             JConfig::STAGE_ASPECT_RATIO = 4;
         },
         [] {
             // A value differs from itself only when it is NaN, so the ratio's load value is NaN
             // and any number set by a run fails the check.
             return JConfig::MANUFACTURER == 0 && JConfig::STAGE_WIDTH == 960 && JConfig::STAGE_HEIGTH == 640 &&
                    JConfig::STAGE_ASPECT_RATIO != JConfig::STAGE_ASPECT_RATIO;
         }},
        {"JDocument::showText", [] { JDocument::showText = true; }, [] { return !JDocument::showText; }},
        {"JDocument trace console", [&] { JDocument::initTrace(stage); }, [] { return !JDocument::traceText(); }},
        {"HTTP transport", [] { HTTP::setTransport([](const rt::URLRequest&, const LoaderPtr&) {}); },
         [] { return installedIsEmpty<HTTP::Transport>(&HTTP::setTransport); }},
        {"JAdControl adapter factory",
         [] { JAdControl::setAdapterFactory([](const std::string&) { return nullptr; }); },
         [] { return installedIsEmpty<JAdControl::AdapterFactory>(&JAdControl::setAdapterFactory); }},
        {"AdMobManager hooks",
         [] {
             // Both AdMob hooks are empty at load, so any function set here must be cleared by the
             // reset.
             AdMobManager::mtestFunction = rt::fn([] {});
             AdMobManager::mEventCall = rt::fn([] {});
         },
         [] { return !AdMobManager::mtestFunction && !AdMobManager::mEventCall; }},
        {"the ad networks' test fills",
         [] { marbek::adnet::AdFill::setFill("", marbek::adnet::Fill::Fail); },
         [] { return marbek::adnet::AdFill::forNetwork("gdt") == marbek::adnet::Fill::Fill; }},
        {"GameEntry",
         [] {
             // Both entry points are empty at load, so a run's functions must be cleared.
             GameEntry::createLogo = [](const std::shared_ptr<JControlManager>&) {};
             GameEntry::initGame = [](const std::shared_ptr<JControlManager>&) {};
         },
         [] { return !GameEntry::createLogo && !GameEntry::initGame; }},
        {"JURLDatas", [] { JURLDatas::useRemote("http://127.0.0.1:8080"); },
         [] {
             // useRemote moves the URLs to another server; at load they are the default servers
             // joined with their paths.
             const std::string promotion = JURLDatas::DEFAULT_PROMOTION_SERVER;
             return JURLDatas::URL_XML_CAMPAIGN == promotion + "/mob/xml/campaign/" &&
                    JURLDatas::URL_XML_ADCONFIG2 == std::string(JURLDatas::DEFAULT_ADCONFIG_SERVER) + "/mob/" &&
                    JURLDatas::URL_COUNTER_DAU == JURLDatas::DEFAULT_COUNTER_DAU;
         }},
        {"JDispatcher", [&] { busBefore = JDispatcher::getInstance(); },
         [&] { return busBefore.expired(); }},
        {"JEmbedClassPbjData", [] { store("TASK", "<tasks/>"); },
         [] { return !JEmbedClassPbjData::stored(JEmbedClassPbjData::keyOf("TASK")); }},
        {"JGameConfig",
         [] {
             // The stored config is read by initData, so GAME_ID() moves off its load value of 0.
             store("GAMECONFIG", "<data><r><gameid>1006</gameid></r></data>");
             JGameConfig::initData();
         },
         [] { return JGameConfig::GAME_ID() == 0; }},
        {"JTaskDatas",
         [] {
             // Getting a task loads the stored table, which moves TASK_MAX_NUM off 0.
             store("TASK", "<tasks><t><id>1</id></t><t><id>2</id></t></tasks>");
             JTaskDatas::getTaskById(1);
         },
         [] { return JTaskDatas::TASK_MAX_NUM == 0; }},
        {"JAchievementDatas",
         [] {
             // As with the tasks: the first lookup loads the table and moves the count off 0.
             store("ACHIEVEMENT", "<as><a><id>1</id></a></as>");
             JAchievementDatas::getAchievementById(1);
         },
         [] { return JAchievementDatas::ACHIEVEMENT_MAX_NUM == 0; }},
        {"JCampaignDatas",
         [] {
             // The campaigns' count starts at -1 at load, not 0.
             store("CAMPAIGN", "<cs><c><id>0</id></c><c><id>1</id></c></cs>");
             JCampaignDatas::getCampaignById(0);
         },
         [] { return JCampaignDatas::CAMPAIGN_MAX_NUM == -1; }},
        {"JMoreGameDatas",
         [] {
             // The link read from the stored list replaces the iOS link from ServiceSettings that
             // holds at load.
             store("MOREGAME", "<ms><m><ios>https://elsewhere.test/ios</ios></m></ms>");
             JMoreGameDatas::initData();
         },
         [] { return JMoreGameDatas::linkFor(JConfig::MANUFACTURER_IOS) == ServiceSettings::MOREGAME_URL_IOS; }},
        {"JADDatas", [] { JADDatas::initData(rt::XML::parse("<c><r><platform>ios</platform></r></c>")); },
         [] { return !JADDatas::loaded(); }},
        {"bridge slot", [] { bridgeSlot<int, SlotOwner>() = std::make_shared<int>(7); },
         [] { return bridgeSlot<int, SlotOwner>() == nullptr; }},
        {"device", [] { rt::setCurrentDevice(rt::DeviceProfile::named("android")); },
         [] { return rt::currentDevice().name == "ios"; }},
        {"Multitouch", [] { rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT); },
         [] { return rt::Multitouch::inputMode() == rt::MultitouchInputMode::GESTURE; }},
        {"random source", [] { rt::setRandomSource(rt::scriptedRandom({0.5, 0.5, 0.5})); },
         [] { return rt::Math::random() != 0.5 || rt::Math::random() != 0.5 || rt::Math::random() != 0.5; }},
        {"NativeApplication", [&] { appBefore = rt::NativeApplication::nativeApplication(); },
         [&] { return rt::NativeApplication::nativeApplication() != appBefore.lock(); }},
        {"tween engine", [] { tween::Tween::onPluginEvent = [](const std::string&, tween::Tween&) { return true; }; },
         [] { return tween::Tween::onPluginEvent == nullptr; }},
    };
    // Each row is reset before its change, so it starts from load values whatever the rows before
    // left behind.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rt::Loop::instance().resetForTests();
        row.change();
        // An ASSERT in the test body ends the whole test, so a change that does not take stops the
        // rows after it from running.
        ASSERT_FALSE(row.atDefault()) << "the change did not take";
        rt::Loop::instance().resetForTests();
        EXPECT_TRUE(row.atDefault());
    }
    // The variable is put back before the last reset, so that reset works out the folders from the
    // caller's own setting.
    if (keptDataHome) setenv("XDG_DATA_HOME", keptDataHome->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // Leaves the program at load values for whatever runs next.
    rt::Loop::instance().resetForTests();
}

// A table built before a reset is built again from the texts stored after it,
// not kept: the reset forgets the records, not only their count.
TEST(StaticReset, ATableIsReadAgainAfterAReset) {
    rt::Loop::instance().resetForTests();
    // One task, id 1, named "before", is loaded by the lookup that follows.
    store("TASK", "<tasks><t><id>1</id><taskName>before</taskName></t></tasks>");
    ASSERT_TRUE(JTaskDatas::getTaskById(1));
    rt::Loop::instance().resetForTests();
    store("TASK", "<tasks><t><id>2</id><taskName>after</taskName></t></tasks>");
    // After the reset the table is built from the new text, so id 1 is gone; a reset that only
    // zeroed the count would still find it.
    EXPECT_EQ(JTaskDatas::getTaskById(1), nullptr);
    ASSERT_TRUE(JTaskDatas::getTaskById(2));
    // The record comes from the text stored after the reset.
    EXPECT_EQ(JTaskDatas::getTaskById(2)->get("taskName").toString(), "after");
    rt::Loop::instance().resetForTests();
}

}  // namespace
}  // namespace marbek
