/*
 * Drives start-up from the splash logo to the start screen. initGame starts the services, the
 * more-games list request and the chain of art libraries. The last library starts the music and
 * the chain of data files. The last data file puts the controller on the frame update list, where
 * updateFrame fades the logo out, opens the start screen, fades the UI layer in and then leaves
 * the list. playGame and showShop are called later by the screens.
 */
#include "game/flow/JGameManagerControl.h"

#include "framework/data/JClothingDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JTaskDatas.h"
#include "framework/data/JUIDatas.h"
#include "framework/data/JURLDatas.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JLoadControl.h"
#include <algorithm>
#include "game/achievement/JAchievementControl.h"
#include "game/achievement/JAchievementDatas.h"
#include "game/bg/JBgControl.h"
#include "game/coins/JFreeCoinsControl.h"
#include "game/item/JBagControl.h"
#include "game/login/JLoginControl.h"
#include "game/sound/JSoundControl.h"
#include "game/embedded/GameLogo_1136_jpg.h"
#include "game/embedded/GameLogo_960_jpg.h"
#include "game/player/JPlayerControl.h"
#include "game/task/JTaskControl.h"
#include "game/flow/JUI_Game.h"
#include "game/flow/JUI_Start.h"
#include "game/ui/shop/JUI_Shop.h"
#include "services/ad/JAdControl.h"
#include "services/analytics/JFlurryControl.h"
#include "services/analytics/JGAnalyticsControl.h"
#include "services/analytics/JStatisticsControl.h"
#include "services/campaign/JCampaignControl.h"
#include "services/campaign/JMoreGameDatas.h"
#include "services/notification/JNotificationControl.h"
#include "services/rate/JRateAPPControl.h"
#include "rt/core/Milestones.h"
#include "rt/core/Trace.h"

namespace marbek {

std::shared_ptr<JGameManagerControl> JControlManager::GameManagerControl() { return getObject<JGameManagerControl>(); }

JGameManagerControl::JGameManagerControl()
    : LOGO_960([] { return GameLogo_960_jpg::make(); }), LOGO_1136([] { return GameLogo_1136_jpg::make(); }) {}

void JGameManagerControl::createLogo() {
    // Only a STAGE_ASPECT_RATIO of 3 gets the 960-high logo; every other value gets the 1136-high
    // one.
    _logo = JConfig::STAGE_ASPECT_RATIO == 3 ? LOGO_960() : LOGO_1136();
    _crtl->CtnControl()->effectLayer()->addChild(_logo);
}

void JGameManagerControl::initGame() {
    _crtl->NotificationControl()->initNotification();
    _crtl->AdControl()->initAd();
    _crtl->FlurryControl()->initFlurry();
    _crtl->StatisticsControl()->initStatistics();
    _crtl->GAnalyticsControl()->initGAnalytics();
    _crtl->RateAPPControl()->initRateAPP();
    _crtl->FreeCoinsControl()->initFreeCoins();
    loadLibrary(0);
    _crtl->LoadControl()->loadXML(rt::asciiLower(JEmbedClassPbjData::TYPE_MOREGAME),
                                  RT_METHOD(JGameManagerControl, moregameOnComplete), nullptr,
                                  JURLDatas::URL_XML_MOREGAME + std::to_string(JGameConfig::GAME_ID()) + "/");
    // Set last, before any completion is handled. The data chain's end reads it: without it the
    // controller would never join the update list, and the logo would stay.
    _gameManager = std::static_pointer_cast<JGameManagerControl>(shared_from_this());
}

void JGameManagerControl::loadLibrary(size_t index) {
    // Weak, so a completion that arrives after the controller is gone does nothing.
    std::weak_ptr<JGameManagerControl> weak = std::static_pointer_cast<JGameManagerControl>(shared_from_this());
    auto next = rt::fn([weak, index] {
        auto self = weak.lock();
        if (!self) return;
        // With six libraries, index 5 is the last: 5 + 1 < 6 fails, so the chain moves on to the
        // music and the data files.
        if (index + 1 < LIBRARIES.size()) self->loadLibrary(index + 1);
        else self->initGameLoadComplete();
    });
    // Each library is requested only from the previous one's completion. A load that never
    // completes leaves the rest unrequested.
    _crtl->LoadControl()->load(LIBRARIES[index], next, nullptr);
}

void JGameManagerControl::moregameOnComplete() { JMoreGameDatas::initData(); }

void JGameManagerControl::initGameLoadComplete() {
    _crtl->SoundControl()->playMusic("MainMusic", 9999);
    loadXML();
}

void JGameManagerControl::loadXML() { loadDataFile(0); }

// Each step's build function fills its table, then throws rt::Error if the table came out empty.
DataFileStep JGameManagerControl::dataFileStep(size_t index) {
    // Each table must hold something: a task or achievement table without
    // records, say, would have the player's saved progress written over with
    // nothing at the first save.
    const auto require = [](bool holds, const char* what) {
        if (!holds) throw rt::Error(std::string("it holds no ") + what, 0);
    };
    // at() throws std::out_of_range for an index past the list. Any type that is not one of the
    // first three is built as achievements.
    const std::string type = DATA_FILES.at(index);
    if (type == JEmbedClassPbjData::TYPE_INITCLOTHING)
        return {DATA_FILES[index], "initial clothing", JClothingDatas::MAX_INIT_FILE_BYTES, [require] {
                    JClothingDatas::initInitClothing();
                    require(JClothingDatas::getInitClothing()->length() > 0, "clothing id");
                }};
    if (type == JEmbedClassPbjData::TYPE_CLOTHING)
        return {DATA_FILES[index], "clothing", JClothingDatas::MAX_FILE_BYTES, [require] {
                    JClothingDatas::initClothing();
                    require(JClothingDatas::MAX_CLOTHINGTYPE() > 0, "clothing record");
                }};
    if (type == JEmbedClassPbjData::TYPE_TASK)
        return {DATA_FILES[index], "tasks", JTaskDatas::MAX_FILE_BYTES, [require] {
                    JTaskDatas::initData();
                    require(JTaskDatas::TASK_MAX_NUM > 0, "task record");
                }};
    return {DATA_FILES[index], "achievements", JAchievementDatas::MAX_FILE_BYTES, [require] {
                JAchievementDatas::initData();
                require(JAchievementDatas::ACHIEVEMENT_MAX_NUM > 0, "achievement record");
            }};
}

void JGameManagerControl::loadDataFile(size_t index) {
    std::weak_ptr<JGameManagerControl> weak = std::static_pointer_cast<JGameManagerControl>(shared_from_this());
    auto next = rt::fn([weak, index] {
        auto self = weak.lock();
        if (!self) return;
        // With four files, index 3 is the last: 3 + 1 < 4 fails, and the fades begin.
        if (index + 1 < DATA_FILES.size()) {
            self->loadDataFile(index + 1);
        } else if (auto flow = self->_gameManager.lock()) {
            // Everything is in and every table built: the logo may start to fade.
            self->_crtl->addframeUpdateList(flow);
        }
    });
    _crtl->LoadControl()->loadDataFile(dataFileStep(index), next);
}

void JGameManagerControl::updateFrame() {
    if (_logo) {
        // The logo loses 0.05 of alpha per frame, so it is gone after about twenty frames.
        _logo->setAlpha(_logo->alpha() - FADE_STEP);
        if (_logo->alpha() > 0) return;
        if (auto parent = _logo->parent()) parent->removeChild(_logo);
        _logo = nullptr;
        // The start screen comes in the next frame, not in this one.
        return;
    }
    auto uiLayer = _crtl->CtnControl()->uiLayer();
    // The alpha is truncated, so this branch runs only while the layer is fully opaque: once, in
    // the frame after the logo is removed. For example, 1 truncates to 1 and the start screen
    // opens; 0.95 truncates to 0 and the fade goes on.
    if (static_cast<int>(uiLayer->alpha()) != 0) {
        uiLayer->setAlpha(0);
        createStartGame();
        return;
    }
    // Twenty steps of 0.05 add up to a hair above 1; the fade ends on 1
    // itself, so the finished screen draws as plainly opaque.
    uiLayer->setAlpha(std::min(1.0, uiLayer->alpha() + FADE_STEP));
    // Leaving the list and dropping _gameManager ends the fades for good; later frames never reach
    // this method.
    if (uiLayer->alpha() >= 1) {
        if (auto flow = _gameManager.lock()) _crtl->removeframeUpdateList(flow);
        _gameManager.reset();
    }
}

void JGameManagerControl::createStartGame() {
    _crtl->CtnControl()->uiLayer()->setAlpha(0);
    openScreen<JUI_Start>(_data, _view, _crtl, JUIDatas::UI_STARTGAMEVIEW);
    rt::markMilestone("start screen");
}

void JGameManagerControl::playGame() {
    // The bag first: the main screen shows the money from its first frame.
    _crtl->BagControl()->initBag();
    // The main screen records the model's anchor point, which the model needs.
    createPlayGame();
    _crtl->PlayerControl()->initPlayer();
    _crtl->BgControl()->initBg();
    // Tasks, achievements, login and campaigns start only after the player and background exist.
    _crtl->TaskControl()->initTask();
    _crtl->AchievementControl()->initAchievementControl();
    _crtl->LoginControl()->initLogin();
    _crtl->CampaignControl()->initCampaign();
}

void JGameManagerControl::createPlayGame() {
    openScreen<JUI_Game>(_data, _view, _crtl, JUIDatas::UI_GAMEVIEW);
}

void JGameManagerControl::showShop(const rt::FunctionPtr& t_fun) {
    // t_fun goes to the shop screen as its close callback.
    openScreen<JUI_Shop>(_data, _view, _crtl, JUIDatas::UI_SHOPVIEW, t_fun);
}

}  // namespace marbek
