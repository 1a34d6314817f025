#include "framework/system/JSystemManager.h"

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/data/XMLAsset.h"
#include "framework/system/GameEntry.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"
#include "rt/core/Trace.h"
#include "rt/display/Stage.h"
#include "rt/system/Multitouch.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

namespace {

// A fresh start of the system forgets the manager and its container.
const rt::ResetStatic resetsSystemManager{&JSystemManager::reset};

}  // namespace

class JMarbekManager {};

std::shared_ptr<JSystemManager> JSystemManager::systemManager;
std::shared_ptr<rt::Sprite> JSystemManager::_ctn;

void JSystemManager::reset() {
    systemManager = nullptr;
    _ctn = nullptr;
}

JSystemManager::JSystemManager(const JMarbekManager* marbekManager) {
    if (!marbekManager) throw rt::Error("外部无法实例化本类!");
}

void JSystemManager::initGame(const std::shared_ptr<rt::Sprite>& ctn) {
    _ctn = ctn;
    auto stage = ctn ? ctn->stage() : nullptr;
    if (!stage) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    stage->setScaleMode("noScale");
    stage->setFrameRate(JConfig::STAGE_FRAME);
    stage->setShowDefaultContextMenu(false);
    stage->setAlign("TL");
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);

    const JMarbekManager key;
    systemManager = std::make_shared<JSystemManager>(&key);
    systemManager->init();
}

void JSystemManager::init() { initMVC(); }

void JSystemManager::initMVC() {
    _dataManager = std::make_shared<JDataManager>();
    _ctrlManager = std::make_shared<JControlManager>();
    _viewManager = std::make_shared<JViewManager>();
    _dataManager->init(_viewManager, _ctrlManager);
    _ctrlManager->init(_dataManager, _viewManager);
    _viewManager->init(_dataManager, _ctrlManager);

    _ctrlManager->SystemContorl()->system(_ctn);
    _ctn->addEventListener(rt::Event::ENTER_FRAME, RT_METHOD(JSystemManager, frameUpdate));
    _ctrlManager->CtnControl()->initCtn(_ctn);
    if (GameEntry::createLogo) GameEntry::createLogo(_ctrlManager);
    _ctrlManager->LoadControl()->loadDataFile(settingsFile(), RT_METHOD(JSystemManager, gameConfigLoaded));
}

// The settings are read once the texts are in too (languageLoaded): the
// steps only fetch, size and store them.
DataFileStep JSystemManager::settingsFile() {
    return {JEmbedClassPbjData::TYPE_GAMECONFIG, "game settings", JGameConfig::MAX_FILE_BYTES, nullptr, false};
}

DataFileStep JSystemManager::textsFile() {
    return {JEmbedClassPbjData::TYPE_LANGUAGE, "texts", JLanguageDatas::MAX_FILE_BYTES, nullptr, true};
}

void JSystemManager::gameConfigLoaded() {
    _ctrlManager->LoadControl()->loadDataFile(textsFile(), RT_METHOD(JSystemManager, languageLoaded));
}

void JSystemManager::languageLoaded() {
    try {
        JGameConfig::initData();
        if (!JGameConfig::missingRequiredFields().empty()) {
            std::string names;
            for (const auto& f : JGameConfig::missingRequiredFields()) names += (names.empty() ? "" : ", ") + f;
            throw rt::Error("its record lacks required fields: " + names, 0);
        }
    } catch (const std::exception& e) {
        // A damaged settings file stops start-up here, as a missing one does.
        JLoadControl::reportDataFile(settingsFile(), "cannot be used: " + XMLAsset::causeOf(e.what()));
        return;
    }
    // Broken texts do not stop the game (a dialog without its text can still
    // be closed). The table is built now, so no tap ever parses it; a texts
    // file that never arrived has had its line already.
    const bool textsArrived = JEmbedClassPbjData::stored(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_LANGUAGE)).has_value();
    const std::string textsProblem = JLanguageDatas::problem();
    if (!textsProblem.empty() && textsArrived)
        JLoadControl::reportDataFile(textsFile(), "cannot be used: " + XMLAsset::causeOf(textsProblem));
    rt::trace(std::string(textsProblem.empty() ? "Game settings and texts loaded" : "Game settings loaded, texts NOT loaded") +
              ": game " + std::to_string(JGameConfig::GAME_ID()) + " \"" + JGameConfig::GAME_NAME() + "\", language " +
              JGameConfig::GAME_LANGUAGE());
    // The game flow takes over from here.
    if (GameEntry::initGame) GameEntry::initGame(_ctrlManager);
}

void JSystemManager::frameUpdate(rt::Event&) {
    _ctrlManager->frameUpdate();
    _dataManager->frameUpdate();
    _viewManager->frameUpdate();
}

}  // namespace marbek
