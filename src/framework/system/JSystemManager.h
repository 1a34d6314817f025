#pragma once
// The system manager: the one entry into the game's system. initGame sets the
// stage up and creates the single manager, which wires the data, controller
// and view managers, measures the platform and the screen, runs the managers'
// update lists every frame, builds the display layers and loads the game
// settings and then the texts, strictly one after the other.
#include <memory>

#include "framework/system/JAbstractClass.h"
#include "rt/core/Event.h"
#include "rt/display/Sprite.h"

namespace marbek {

struct DataFileStep;

class JControlManager;
class JDataManager;
class JViewManager;

// Key that only the system manager's own source can make, so that only
// initGame constructs the manager.
class JMarbekManager;

class JSystemManager : public JAbstractClass {
    MARBEK_CLASS("com.vornis.marbek.system", JSystemManager)

public:
    // Refuses a null key with the error "外部无法实例化本类!".
    explicit JSystemManager(const JMarbekManager* marbekManager);

    // Called once, by the document, with the document itself.
    static void initGame(const std::shared_ptr<rt::Sprite>& ctn);

    // The single instance; null until initGame.
    static std::shared_ptr<JSystemManager> systemManager;
    // Forgets the instance and its container (a fresh start; every reset of the loop does it).
    static void reset();

    const std::shared_ptr<JDataManager>& dataManager() const { return _dataManager; }
    const std::shared_ptr<JControlManager>& ctrlManager() const { return _ctrlManager; }
    const std::shared_ptr<JViewManager>& viewManager() const { return _viewManager; }

private:
    void init();
    void initMVC();
    void frameUpdate(rt::Event& evt);
    // The settings and texts files: what they are called in the log, how
    // large they may be, and whether the game can go on without them.
    static DataFileStep settingsFile();
    static DataFileStep textsFile();
    void gameConfigLoaded();
    void languageLoaded();

    std::shared_ptr<JDataManager> _dataManager;
    std::shared_ptr<JControlManager> _ctrlManager;
    std::shared_ptr<JViewManager> _viewManager;
    static std::shared_ptr<rt::Sprite> _ctn;
};

}  // namespace marbek
