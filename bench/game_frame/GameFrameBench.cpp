// The game at 640 x 1136 with the dressed model, on a virtual clock:
//  - start-up: the libraries and data files loaded as the game chains them
//    (each load started from the previous one's completion), on the real
//    clock: the work, the frames it spans, and an estimate of the wall time
//    at 60 frames a second (each frame lasts at least 1/60 s);
//  - a scripted tour (every background, the wardrobe opened and closed):
//    its worst frame, update and render;
//  - one frame of the main screen: the frame's update (input, timers,
//    tweens, the managers' update lists) and the render of the whole stage,
//    idle and while the wardrobe panels slide; the "update" and "render"
//    counters split the time of a frame between the two;
//  - the main screen as the program's window runs it: one frame every 1/60 s
//    (the caches cool between frames, as they do in the program), the
//    runtime's sound poll among the frame's steps, and the changed boxes
//    presented to a window-sized surface of pixels the way the window does
//    (all but handing them to the X server);
//  - the render of a frame in which nothing changed.
// The floor of a frame is a memcpy of one screen of pixels; the closing lines
// give each figure as a ratio of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <functional>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "../common/RatioReporter.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"
#include "game/bg/JBgControl.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/flow/JUI_Game.h"
#include "game/ui/clothing/JUI_ClothingType.h"
#include "rt/core/Trace.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/system/BackgroundWork.h"
#include "rt/files/File.h"
#include "rt/sound/AudioEngine.h"
#include "rt/render/BoxScaler.h"
#include "rt/render/Renderer.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Multitouch.h"
#include "support/GameStage.h"
#include "tween/ExtendedTween.h"

using namespace marbek;

namespace {

constexpr int kW = 640;
constexpr int kH = 1136;

using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string assetDir() {
    const char* dir = std::getenv("MARBEK_ASSETS");
    return dir ? dir : MARBEK_ASSET_DIR_DEFAULT;
}

// The game as play has begun: the libraries, the bag, the main screen, the
// model in its starting outfit and the background, on a virtual clock.
struct World : marbek::testing::GameStage {
    std::shared_ptr<JUI_Game> game;
    rt::Renderer renderer;
    bool ready = false;

    World() {
        rt::Loop::instance().resetForTests();
        rt::File::setApplicationDirectory(assetDir());
        rt::File::setStorageDirectory("/tmp/marbek-game-frame-bench");
        start("ios", kW, kH);
        stage->setFrameRate(60);
        if (!loadEverything()) return;
        ctrl->BagControl()->initBag();
        game = std::make_shared<JUI_Game>();
        game->init(data, view, ctrl);
        game->initUI("GameView");
        ctrl->PlayerControl()->initPlayer();
        ctrl->BgControl()->initBg();
        for (int i = 0; i < 10; ++i) frame();
        ready = true;
    }

    // Start-up figures (seconds, and frames).
    double startupWork = 0, startupAt60 = 0, startupCpu = 0;
    int startupFrames = 0;

    // The settings, the six libraries and the four data files, each load
    // started by the completion of the one before, as the game does.
    bool loadEverything() {
        using Step = std::function<void(const rt::FunctionPtr&)>;
        auto load = ctrl->LoadControl();
        const std::string xmlFolder = "xml/";  // beside the libraries, in the application folder
        std::vector<std::pair<std::string, Step>> steps;
        for (const char* type : {"gameconfig", "language"})
            steps.push_back({type, [load, type, xmlFolder](const rt::FunctionPtr& next) {
                                 load->loadXML(type, next, nullptr, xmlFolder);
                             }});
        for (const char* lib : {"1_UI.swf", "0_UI.swf", "2_Model.swf", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"})
            steps.push_back({lib, [load, lib](const rt::FunctionPtr& next) { load->load(lib, next); }});
        for (const char* type : {"initclothing", "clothing", "task", "achievement"})
            steps.push_back({type, [load, type, xmlFolder](const rt::FunctionPtr& next) {
                                 load->loadXML(type, next, nullptr, xmlFolder);
                             }});
        auto reached = std::make_shared<size_t>(0);
        auto start = std::make_shared<std::function<void(size_t)>>();
        std::weak_ptr<std::function<void(size_t)>> weakStart = start;
        *start = [&steps, reached, weakStart](size_t i) {
            *reached = i;
            if (i == steps.size()) return;
            steps[i].second(rt::fn([weakStart, i] {
                if (auto s = weakStart.lock()) (*s)(i + 1);
            }));
        };
        const double cpu0 = threadCpuSeconds();
        (*start)(0);
        for (int i = 0; i < 600 && *reached < steps.size(); ++i) {
            const auto f0 = Clock::now();
            rt::Loop::instance().pump();
            const double work = std::chrono::duration<double>(Clock::now() - f0).count();
            startupWork += work;
            startupAt60 += std::max(work, 1.0 / 60);
            ++startupFrames;
            // The data files are parsed on the background worker, as in the
            // program, which has a frame's interval for it between frames.
            rt::background::waitIdle(1000 / 60);
        }
        startupCpu = threadCpuSeconds() - cpu0;
        if (*reached < steps.size()) {
            rt::logError("game_frame_bench: cannot load " + steps[*reached].first + " from " + assetDir());
            return false;
        }
        JGameConfig::initData();
        return true;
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

// The window's pixels: the stage at 1:1, changed boxes copied in as the
// window's present does before it sends them.
struct OffscreenWindow {
    rt::BoxScaler scaler;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kW) * kH);
    OffscreenWindow() { scaler.setGeometry(kW, kH, rt::PixelBox{0, 0, kW, kH}); }
    void present(const rt::Renderer& r) {
        if (r.stats().skipped) return;
        const rt::PixelsRef f = r.frame();
        for (const rt::PixelBox& b : r.damage()) scaler.scale(f.data, f.strideBytes, pixels.data(), kW * 4, scaler.reach(b));
    }
};

void BM_GameFrameAsInTheWindow(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    rt::AudioEngine::instance();  // its poll is a step of every frame, as in the program
    OffscreenWindow window;
    double update = 0, render = 0, present = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        rt::Loop::instance().pump();
        const auto t1 = Clock::now();
        w.renderer.renderStage(*w.stage, kW, kH, true);
        const auto t2 = Clock::now();
        window.present(w.renderer);
        const auto t3 = Clock::now();
        update += std::chrono::duration<double>(t1 - t0).count();
        render += std::chrono::duration<double>(t2 - t1).count();
        present += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["update"] = benchmark::Counter(update, benchmark::Counter::kAvgIterations);
    state.counters["render"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
    state.counters["update_render"] = benchmark::Counter(update + render, benchmark::Counter::kAvgIterations);
    state.counters["present"] = benchmark::Counter(present, benchmark::Counter::kAvgIterations);
}

void BM_GameFrameIdle(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    measuredFrames(state, w, [] {});
}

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
// Start-up as the world was built (once per run): the work in seconds, the
// frames it spanned, the wall time it takes at 60 frames a second, and the
// main thread's CPU time in it (pictures decode on worker threads meanwhile).
void BM_Startup(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    for (auto _ : state) benchmark::DoNotOptimize(w.startupWork);
    state.counters["work"] = w.startupWork;
    state.counters["work_cpu"] = w.startupCpu;  // this thread's own share, unlengthened by waits for a core
    state.counters["frames"] = w.startupFrames;
    state.counters["at60fps"] = w.startupAt60;
    state.counters["goal"] = 0.120;
}

// A tour of the game as a player makes it just after start: every background
// in turn, each shown for a few frames, with the wardrobe opened and closed
// between them. Reports the worst frame (update and render) as "worst", and
// the frame it was in; "worst_cpu" is the worst frame's work on this thread
// alone, which a busy machine does not lengthen by time spent waiting for a core.
void BM_TourWorstFrame(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    double worst = 0, worstUpdate = 0, worstRender = 0, worstCpu = 0;
    int worstAt = -1, frames = 0, held = 0;
    for (auto _ : state) {
        auto measure = [&] {
            const double c0 = threadCpuSeconds();
            const auto t0 = Clock::now();
            rt::Loop::instance().pump();
            const auto t1 = Clock::now();
            // As the window draws: a frame whose pictures are still decoding
            // on the workers is held (a few frames at most).
            w.renderer.renderStage(*w.stage, kW, kH, held < 6);
            held = w.renderer.stats().held ? held + 1 : 0;
            const auto t2 = Clock::now();
            const double c = threadCpuSeconds() - c0;
            const double u = std::chrono::duration<double>(t1 - t0).count();
            const double r = std::chrono::duration<double>(t2 - t1).count();
            if (u + r > worst) worst = u + r, worstUpdate = u, worstRender = r, worstAt = frames;
            worstCpu = std::max(worstCpu, c);
            ++frames;
        };
        const auto& bg = w.ctrl->BgControl()->model();
        const int backgrounds = bg ? bg->totalFrames() : 1;
        for (int b = 1; b <= backgrounds; ++b) {
            w.ctrl->BgControl()->changeBg(b);
            for (int i = 0; i < 6; ++i) measure();
            if (b % 3 == 0 && !w.game->clothingType()) {
                w.game->event_btn_cosplay();
                for (int i = 0; i < 40; ++i) measure();
                if (w.game->clothingType()) w.game->removeClothingType(0);
                for (int i = 0; i < 40; ++i) measure();
            }
        }
    }
    state.counters["worst"] = worst;
    state.counters["worst_update"] = worstUpdate;
    state.counters["worst_render"] = worstRender;
    state.counters["worst_at_frame"] = worstAt;
    state.counters["worst_cpu"] = worstCpu;
    state.counters["frames"] = frames;
}

// A frame nobody changed: the stage drawn again as it stands.
void BM_RenderUnchanged(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("the art libraries did not load");
    w.renderer.renderStage(*w.stage, kW, kH);
    for (auto _ : state) {
        w.renderer.renderStage(*w.stage, kW, kH);
        benchmark::DoNotOptimize(w.renderer.frame().data);
    }
}

// The floor of a frame: one screen of pixels copied.
void BM_ScreenMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kW) * kH, 0xFF336699u), to(size_t(kW) * kH);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// The tour runs first, on a world that has just loaded (nothing shown yet).
BENCHMARK(BM_Startup)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TourWorstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameIdle)->Unit(benchmark::kMicrosecond);
// Five seconds of frames at 60 a second.
BENCHMARK(BM_GameFrameAsInTheWindow)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameWhilePanelsSlide)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"main screen frame (update + render) / screen memcpy", "BM_GameFrameIdle", "BM_ScreenMemcpy"},
         {"  its update / screen memcpy", "BM_GameFrameIdle:update", "BM_ScreenMemcpy"},
         {"  its render / screen memcpy", "BM_GameFrameIdle:render", "BM_ScreenMemcpy"},
         {"main screen as in the window, update + render / screen memcpy", "BM_GameFrameAsInTheWindow:update_render",
          "BM_ScreenMemcpy"},
         {"  its present to the window's pixels / screen memcpy", "BM_GameFrameAsInTheWindow:present", "BM_ScreenMemcpy"},
         {"unchanged frame render / screen memcpy", "BM_RenderUnchanged", "BM_ScreenMemcpy"},
         {"frame while panels slide / screen memcpy", "BM_GameFrameWhilePanelsSlide", "BM_ScreenMemcpy"},
         {"tour worst frame / screen memcpy", "BM_TourWorstFrame:worst", "BM_ScreenMemcpy"},
         {"  its work on the thread (CPU time) / screen memcpy", "BM_TourWorstFrame:worst_cpu", "BM_ScreenMemcpy"},
         {"start-up at 60 fps / 120 ms goal", "BM_Startup:at60fps", "BM_Startup:goal"}});
}
