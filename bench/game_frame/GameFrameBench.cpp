// One frame of the main game screen at 640 x 1136 with the dressed model:
// the frame's update (input, timers, tweens, the managers' update lists)
// and the render of the whole stage. Idle, and while the wardrobe panels
// slide in and out without a pause. The "update" and "render" counters split
// the time of a frame between the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/JConfig.h"
#include "framework/JControlManager.h"
#include "framework/JCtnControl.h"
#include "framework/JDataManager.h"
#include "framework/JEmbedClassPbjData.h"
#include "framework/JGameConfig.h"
#include "framework/JLoadControl.h"
#include "framework/JSystemContorl.h"
#include "framework/JViewManager.h"
#include "game/bg/JBgControl.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/ui/JUI_Game.h"
#include "game/ui/clothing/JUI_ClothingType.h"
#include "rt/core/Trace.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/io/File.h"
#include "rt/media/MediaHooks.h"
#include "rt/media/Renderer.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Multitouch.h"
#include "tween/ExtendedTween.h"

using namespace marbek;

namespace {

constexpr int kW = 640;
constexpr int kH = 1136;

std::string assetDir() {
    const char* dir = std::getenv("MARBEK_ASSETS");
    return dir ? dir : MARBEK_ASSET_DIR_DEFAULT;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// The game as play has begun: the libraries, the bag, the main screen, the
// model in its starting outfit and the background, on a virtual clock.
struct World {
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> root;
    std::shared_ptr<JDataManager> data;
    std::shared_ptr<JControlManager> ctrl;
    std::shared_ptr<JViewManager> view;
    std::shared_ptr<JUI_Game> game;
    rt::Renderer renderer;
    bool ready = false;

    World() {
        rt::installMediaHooks();
        rt::Loop::instance().resetForTests();
        auto profile = rt::DeviceProfile::named("ios");
        profile.screenWidth = kW;
        profile.screenHeight = kH;
        rt::setCurrentDevice(profile);
        rt::File::setApplicationDirectory(assetDir());
        rt::File::setStorageDirectory("/tmp/marbek-game-frame-bench");
        for (const char* type : {"gameconfig", "language", "clothing", "initclothing", "task", "achievement"})
            JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(type), readFile(assetDir() + "/xml/" + type + ".xml"));
        JGameConfig::initData();
        stage = rt::Stage::create(kW, kH);
        stage->setFullScreenSize(kW, kH);
        stage->setFrameRate(60);
        rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
        root = rt::Sprite::make();
        stage->addChild(root);
        data = std::make_shared<JDataManager>();
        ctrl = std::make_shared<JControlManager>();
        view = std::make_shared<JViewManager>();
        data->init(view, ctrl);
        ctrl->init(data, view);
        view->init(data, ctrl);
        ctrl->SystemContorl()->system(root);
        ctrl->CtnControl()->initCtn(root);
        std::weak_ptr<JControlManager> weakCtrl = ctrl;
        root->addEventListener("enterFrame", rt::fn([weakCtrl] {
            if (auto c = weakCtrl.lock()) c->frameUpdate();
        }));
        auto load = ctrl->LoadControl();
        for (const char* lib : {"1_UI.swf", "0_UI.swf", "2_Model.swf", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"}) {
            auto done = std::make_shared<bool>(false);
            load->load(lib, rt::fn([done] { *done = true; }));
            for (int i = 0; i < 600 && !*done; ++i) rt::Loop::instance().pump();
            if (!*done) {
                rt::logError(std::string("game_frame_bench: cannot load ") + lib + " from " + assetDir());
                return;
            }
        }
        ctrl->BagControl()->initBag();
        game = std::make_shared<JUI_Game>();
        game->init(data, view, ctrl);
        game->initUI("GameView");
        ctrl->PlayerControl()->initPlayer();
        ctrl->BgControl()->initBg();
        for (int i = 0; i < 10; ++i) frame();
        ready = true;
    }

    void frame() {
        rt::Loop::instance().pump();
        renderer.renderStage(*stage, kW, kH);
    }
};

World& world() {
    static World w;
    return w;
}

using Clock = std::chrono::steady_clock;

void measuredFrames(benchmark::State& state, World& w, const std::function<void()>& beforeFrame) {
    double update = 0, render = 0;
    for (auto _ : state) {
        beforeFrame();
        const auto t0 = Clock::now();
        rt::Loop::instance().pump();
        const auto t1 = Clock::now();
        w.renderer.renderStage(*w.stage, kW, kH);
        const auto t2 = Clock::now();
        update += std::chrono::duration<double>(t1 - t0).count();
        render += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["update"] = benchmark::Counter(update, benchmark::Counter::kAvgIterations);
    state.counters["render"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
}

void BM_GameFrameIdle(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    measuredFrames(state, w, [] {});
}
BENCHMARK(BM_GameFrameIdle)->Unit(benchmark::kMicrosecond);

// The type panel slides in, then out again with the model and the cosplay
// button, and in again: every measured frame moves panel, button and model.
void BM_GameFrameWhilePanelsSlide(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    int opened = 0;
    auto keepSliding = [&w, &opened] {
        auto panel = w.game->clothingType();
        if (panel && panel->model() && !tween::ExtendedTween::isTweening(rt::Value(panel->model()))) {
            w.game->removeClothingType(0);
        } else if (!panel && !tween::ExtendedTween::isTweening(rt::Value(w.ctrl->PlayerControl()->model()))) {
            w.game->event_btn_cosplay();  // does nothing until the closing slide has ended
            opened += w.game->clothingType() != nullptr;
        }
    };
    measuredFrames(state, w, keepSliding);
    state.counters["openings"] = opened;
    // leave the wardrobe closed for whatever runs next
    if (w.game->clothingType()) w.game->removeClothingType(0);
    for (int i = 0; i < 90; ++i) w.frame();
}
BENCHMARK(BM_GameFrameWhilePanelsSlide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
