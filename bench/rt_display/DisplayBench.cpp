// Display-list walks (bounds, timeline step, hit testing) and event dispatch
// through a deep tree.
#include <benchmark/benchmark.h>

#include "rt/display/Display.h"
#include "rt/system/Loop.h"

using namespace rt;

namespace {

// Builds a shape holding one filled grey rectangle from (0, 0) to (size, size); it is the only
// drawable content of each item sprite and of the chain's innermost sprite.
ShapePtr square(double size) {
    auto s = Shape::make();
    s->graphics()->beginFill(0x808080);
    s->graphics()->drawRect(0, 0, size, size);
    return s;
}

// A screen-like tree: `panels` panels of `items` items, each item a sprite
// holding a shape, offset so that they cover the stage.
StagePtr buildScreen(int panels, int items) {
    // Panels are stacked at y = p * 40, so the 24 panels the benchmarks ask for reach y = 920 on
    // the 960-high stage. Items step x by 16, so with 40 items the last one sits at x = 624.
    auto stage = Stage::create(640, 960);
    for (int p = 0; p < panels; ++p) {
        auto panel = Sprite::make();
        panel->setY(p * 40.0);
        for (int i = 0; i < items; ++i) {
            auto item = Sprite::make();
            item->setX(i * 16.0);
            // Rotations cycle through 0 to 6, so six items in seven carry a turned transform that
            // bounds and hit tests must go through.
            item->setRotation(i % 7);
            item->addChild(square(14));
            panel->addChild(item);
        }
        stage->addChild(panel);
    }
    return stage;
}

// A chain of nested sprites `depth` deep; returns the innermost one.
SpritePtr buildChain(const StagePtr& stage, int depth) {
    // The first sprite is added to the stage and each later one to the sprite before it. Since
    // each sprite has x = 1, the innermost sprite's origin sits at stage x = depth.
    DisplayObjectContainerPtr parent = stage;
    SpritePtr node;
    for (int d = 0; d < depth; ++d) {
        node = Sprite::make();
        node->setX(1);
        parent->addChild(node);
        parent = node;
    }
    node->addChild(square(10));
    return node;
}

}  // namespace

static void BM_BoundsWalk(benchmark::State& state) {
    auto stage = buildScreen(24, static_cast<int>(state.range(0)));
    // Each iteration measures the whole tree's bounds in the stage's own coordinates.
    for (auto _ : state) benchmark::DoNotOptimize(stage->boundsIn(stage.get()));
    // Items per iteration are panels times items per panel; for example, Arg(40) gives 24 * 40 =
    // 960 items.
    state.SetItemsProcessed(state.iterations() * 24 * state.range(0));
    // The loop is a process-wide singleton, so it is reset before the next benchmark in the same
    // run.
    rt::Loop::instance().resetForTests();
}
BENCHMARK(BM_BoundsWalk)->Arg(10)->Arg(40);

static void BM_HitTestWalk(benchmark::State& state) {
    auto stage = buildScreen(24, static_cast<int>(state.range(0)));
    double y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage->hitTarget(300, y));
        // The probe sweeps a vertical line at x = 300: y runs 0, 7, ... 952 and then wraps to 0,
        // crossing every panel row.
        y = y > 950 ? 0 : y + 7;
    }
    rt::Loop::instance().resetForTests();
}
BENCHMARK(BM_HitTestWalk)->Arg(10)->Arg(40);

static void BM_AdvanceTimelines(benchmark::State& state) {
    auto stage = Stage::create(640, 960);
    // All the clips share one ten-frame timeline. Frame f places a new shape with place(1, ...)
    // under the matrix {1, 0, 0, 1, f, 0}, which is unscaled and shifted f along x, so each step
    // moves the shape.
    auto timeline = std::make_shared<Timeline>();
    for (int f = 0; f < 10; ++f)
        timeline->addFrame().place(1, [] { return std::static_pointer_cast<DisplayObject>(Shape::make()); })
            .at({1, 0, 0, 1, double(f), 0});
    const int clips = static_cast<int>(state.range(0));
    for (int i = 0; i < clips; ++i) {
        auto holder = Sprite::make();
        holder->addChild(MovieClip::make(timeline));
        stage->addChild(holder);
    }
    // This untimed first advance keeps setting-up work out of the measured steps.
    stage->advanceTimelines();
    for (auto _ : state) stage->advanceTimelines();
    state.SetItemsProcessed(state.iterations() * clips);
    rt::Loop::instance().resetForTests();
}
BENCHMARK(BM_AdvanceTimelines)->Arg(100)->Arg(1000);

static void BM_DispatchDeepTree(benchmark::State& state) {
    auto stage = Stage::create(640, 960);
    auto leaf = buildChain(stage, static_cast<int>(state.range(0)));
    int heard = 0;
    // A single listener counts calls through `heard`, which it captures by reference.
    auto listener = fn([&heard] { ++heard; });
    // Every ancestor listens in both phases, as screens, layers and the stage do.
    for (DisplayObject* d = leaf.get(); d; d = d->parentRaw()) {
        d->addEventListener(TouchEvent::TOUCH_END, listener, true);
        d->addEventListener(TouchEvent::TOUCH_END, listener);
    }
    for (auto _ : state) leaf->dispatchEvent(std::make_shared<TouchEvent>(TouchEvent::TOUCH_END));
    benchmark::DoNotOptimize(heard);
    rt::Loop::instance().resetForTests();
}
BENCHMARK(BM_DispatchDeepTree)->Arg(8)->Arg(32)->Arg(128);

static void BM_PointerInputDeepTree(benchmark::State& state) {
    auto stage = Stage::create(640, 960);
    // Touch mode makes pointer presses come out as TouchEvents, which the TOUCH_TAP listener below
    // relies on.
    stage->setInputMode(Stage::InputMode::Touch);
    auto leaf = buildChain(stage, static_cast<int>(state.range(0)));
    int heard = 0;
    stage->addEventListener(TouchEvent::TOUCH_TAP, fn([&heard] { ++heard; }));
    // Each level adds 1 to x, so the leaf's 10-pixel square covers stage x from depth to depth +
    // 10. With depth 8 the square spans 8 to 18, and x = 13 with y = 5 lands inside it.
    const double x = state.range(0) + 5;
    for (auto _ : state) {
        // A press and release at one point are queued first, and processInput then turns them into
        // one tap per iteration.
        stage->pointerDown(x, 5);
        stage->pointerUp(x, 5);
        stage->processInput();
    }
    // The stage must hear exactly one tap per iteration; any other count marks the run as failed.
    if (heard != static_cast<int>(state.iterations())) state.SkipWithError("taps were lost");
    rt::Loop::instance().resetForTests();
}
BENCHMARK(BM_PointerInputDeepTree)->Arg(8)->Arg(32);

BENCHMARK_MAIN();
