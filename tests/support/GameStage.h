#pragma once
// The program's ground as start-up lays it, for tests of screens and
// controllers: the device profile (its screen w x h), a stage of that size
// taking touches or the mouse as the platform does, the root sprite, the
// three managers wired, the platform and the display layers set up, and in
// every frame the runtime's input and timeline steps and the managers'
// update lists, in the order the program runs them.
//
// Whatever the test stores first (data files, settings) is what the
// controllers find when start() makes them.
#include <memory>
#include <string>
#include <vector>

#include "framework/data/JClothingDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"
#include "rt/core/Event.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Multitouch.h"
#include "support/Managers.h"

namespace marbek::testing {

// Loads a library through the loader control, as the game does, running
// frames until it is ready (true) or `maxFrames` have run.
inline bool loadLibrary(JControlManager& ctrl, const std::string& name, int maxFrames = 600) {
    auto done = std::make_shared<bool>(false);
    ctrl.LoadControl()->load(name, rt::fn([done] { *done = true; }));
    for (int i = 0; i < maxFrames && !*done; ++i) rt::Loop::instance().pump();
    return *done;
}

struct GameStage {
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> root;
    std::shared_ptr<JDataManager> data;
    std::shared_ptr<JControlManager> ctrl;
    std::shared_ptr<JViewManager> view;

    GameStage() = default;
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;
    ~GameStage() { stop(); }

    void start(const std::string& device = "ios", int w = 640, int h = 1136) {
        stop();
        auto profile = rt::DeviceProfile::named(device);
        profile.screenWidth = w;
        profile.screenHeight = h;
        rt::setCurrentDevice(profile);
        stage = rt::Stage::create(w, h);
        stage->setFullScreenSize(w, h);
        // Start-up asks for touch points; only a device with touches has them.
        rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
        stage->setInputMode(rt::Multitouch::touchEventsActive() ? rt::Stage::InputMode::Touch
                                                                : rt::Stage::InputMode::Mouse);
        root = rt::Sprite::make();
        stage->addChild(root);

        auto& loop = rt::Loop::instance();
        std::weak_ptr<rt::Stage> weakStage = stage;
        hooks_.push_back(loop.addFrameHook(rt::FramePhase::Input, [weakStage] {
            if (auto s = weakStage.lock()) s->processInput();
        }));
        hooks_.push_back(loop.addFrameHook(rt::FramePhase::Timelines, [weakStage] {
            if (auto s = weakStage.lock()) s->advanceTimelines();
        }));

        wireManagers(data, ctrl, view);
        ctrl->SystemContorl()->system(root);
        std::weak_ptr<JDataManager> d = data;
        std::weak_ptr<JControlManager> c = ctrl;
        std::weak_ptr<JViewManager> v = view;
        root->addEventListener(rt::Event::ENTER_FRAME, rt::fn([d, c, v] {
            if (auto x = c.lock()) x->frameUpdate();
            if (auto x = d.lock()) x->frameUpdate();
            if (auto x = v.lock()) x->frameUpdate();
        }));
        ctrl->CtnControl()->initCtn(root);
    }

    // Loads a library through the loader control; true once it is ready.
    bool loadLibrary(const std::string& name, int maxFrames = 600) {
        return testing::loadLibrary(*ctrl, name, maxFrames);
    }

    // Pointer input on the stage as the runtime's input step takes it, one
    // frame after each step.
    void press(double x, double y) { pointerStep(&rt::Stage::pointerDown, x, y); }
    void moveTo(double x, double y) { pointerStep(&rt::Stage::pointerMove, x, y); }
    void release(double x, double y) { pointerStep(&rt::Stage::pointerUp, x, y); }
    // A quick tap: press and release reach the stage in one input step,
    // taken at once (no frame runs).
    void quickTap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
        stage->processInput();
    }
    // The middle of an object's bounds on the stage.
    rt::PointData centreOf(const rt::DisplayObject& o) const {
        auto b = o.getBounds(stage);
        return {b->x + b->width / 2, b->y + b->height / 2};
    }

    // The runtime and the framework as a fresh start of the program finds
    // them: a new loop, no stage, the load-time settings, no data texts or
    // tables, no bus, an empty class domain and picture cache, the media
    // hooks in place, the folders of the environment, an iOS device. The
    // loop's reset does all of it; a fixture sets its folders after it.
    static void freshWorld() { rt::Loop::instance().resetForTests(); }

    // Lets go of the managers, the layers and the stage (the run's current
    // stage goes with the next reset, or the next start() replaces it).
    void stop() {
        for (auto id : hooks_) rt::Loop::instance().removeFrameHook(id);
        hooks_.clear();
        ctrl.reset();
        view.reset();
        data.reset();
        root.reset();
        stage.reset();
    }

private:
    std::vector<rt::FrameHookId> hooks_;

    template <class Step>
    void pointerStep(Step step, double x, double y) {
        ((*stage).*step)(x, y);
        stage->processInput();
        rt::Loop::instance().pump();
    }
};

}  // namespace marbek::testing
