// The tweening engine under load: 10,000 live tweens of x and y with
// Back.easeOut, one frame per iteration. Reported per frame (the time) and
// per tween ("per_tween", seconds). The floor is a plain loop that eases the
// same 10,000 pairs of numbers with the same curve; the closing lines give
// the engine's frame as a ratio of it.
//
// For a profiler: `tween_bench --profile-frames=N [--tweens=M]` skips the
// benchmarks and runs N frames of 10,000 (or M) sprite tweens after the two
// setting-up frames, all inside profiledFrames(), e.g.
//   valgrind --tool=callgrind --toggle-collect='*profiledFrames*' tween_bench --profile-frames=20
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../common/RatioReporter.h"

#include "rt/display/Sprite.h"
#include "rt/system/Loop.h"
#include "tween/EngineReset.h"
#include "tween/ExtendedTween.h"
#include "tween/easing/Back.h"

namespace {

constexpr int kTweens = 10000;

// A fresh engine with kTweens live tweens of the targets made by makeTarget,
// past the two frames that set them up.
template <class MakeTarget>
std::vector<rt::Value> startTweens(MakeTarget makeTarget, int count = kTweens) {
    rt::Loop::instance().resetForTests();
    tween::resetEngineForTests();
    std::vector<rt::Value> targets;
    targets.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        rt::Value target = makeTarget();
        targets.push_back(target);
        // Yoyo for ever: every tween stays live however many frames run.
        tween::ExtendedTween::to(target, 2,
                                 rt::Object::make({{"x", 300 + i % 100},
                                                   {"y", 600 - i % 50},
                                                   {"ease", tween::Back::easeOut()},
                                                   {"repeat", -1},
                                                   {"yoyo", true}}));
    }
    rt::Loop::instance().pump();  // the first frame: nothing moves yet
    rt::Loop::instance().pump();  // the second: every tween initialises
    return targets;
}

void stopTweens() {
    tween::resetEngineForTests();
    rt::Loop::instance().resetForTests();
}

template <class MakeTarget>
void runFrames(benchmark::State& state, MakeTarget makeTarget) {
    const std::vector<rt::Value> targets = startTweens(makeTarget);
    for (auto _ : state) rt::Loop::instance().pump();
    state.counters["per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    stopTweens();
}

void BM_Frame10000SpriteTweens(benchmark::State& state) {
    runFrames(state, [] { return rt::Value(rt::Sprite::make()); });
}
BENCHMARK(BM_Frame10000SpriteTweens)->Unit(benchmark::kMicrosecond);

void BM_Frame10000ObjectTweens(benchmark::State& state) {
    runFrames(state, [] { return rt::Value(rt::Object::make({{"x", 0}, {"y", 0}})); });
}
BENCHMARK(BM_Frame10000ObjectTweens)->Unit(benchmark::kMicrosecond);

// What the engine's frame must at least do: for each tween, the eased
// fraction of its time, and x and y written from it.
void BM_Frame10000PlainEases(benchmark::State& state) {
    struct Item {
        double x0, dx, y0, dy, x, y;
    };
    std::vector<Item> items(kTweens);
    for (int i = 0; i < kTweens; ++i) items[size_t(i)] = {0, 300.0 + i % 100, 0, 600.0 - i % 50, 0, 0};
    double t = 0;
    for (auto _ : state) {
        t = std::fmod(t + 1.0 / 60, 2.0);
        for (auto& it : items) {
            const double s = 1.70158, p = t / 2 - 1;
            const double e = p * p * ((s + 1) * p + s) + 1;
            it.x = it.x0 + it.dx * e;
            it.y = it.y0 + it.dy * e;
        }
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame10000PlainEases)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void profiledFrames(int frames) {
    for (int i = 0; i < frames; ++i) rt::Loop::instance().pump();
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kProfile = "--profile-frames=";
    constexpr const char* kCount = "--tweens=";
    if (argc >= 2 && std::strncmp(argv[1], kProfile, std::strlen(kProfile)) == 0) {
        int count = kTweens;
        if (argc >= 3 && std::strncmp(argv[2], kCount, std::strlen(kCount)) == 0)
            count = std::atoi(argv[2] + std::strlen(kCount));
        const std::vector<rt::Value> targets = startTweens([] { return rt::Value(rt::Sprite::make()); }, count);
        profiledFrames(std::atoi(argv[1] + std::strlen(kProfile)));
        stopTweens();
        return 0;
    }
    return bench::runWithRatios(argc, argv,
                                {{"10,000 sprite tweens / plain loop", "BM_Frame10000SpriteTweens", "BM_Frame10000PlainEases"},
                                 {"10,000 object tweens / plain loop", "BM_Frame10000ObjectTweens", "BM_Frame10000PlainEases"}});
}
