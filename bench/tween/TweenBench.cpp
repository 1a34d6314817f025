// The tweening engine under load: 10,000 live tweens of x and y with
// Back.easeOut, one frame per iteration. Reported per frame (the time) and
// per tween ("per_tween", seconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "rt/display/Sprite.h"
#include "rt/system/Loop.h"
#include "tween/EngineReset.h"
#include "tween/ExtendedTween.h"
#include "tween/easing/Back.h"

namespace {

constexpr int kTweens = 10000;

template <class MakeTarget>
void runFrames(benchmark::State& state, MakeTarget makeTarget) {
    rt::Loop::instance().resetForTests();
    tween::resetEngineForTests();
    std::vector<rt::Value> targets;
    targets.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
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
    for (auto _ : state) rt::Loop::instance().pump();
    state.counters["per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    tween::resetEngineForTests();
    rt::Loop::instance().resetForTests();
}

void BM_Frame10000SpriteTweens(benchmark::State& state) {
    runFrames(state, [] { return rt::Value(rt::Sprite::make()); });
}
BENCHMARK(BM_Frame10000SpriteTweens)->Unit(benchmark::kMicrosecond);

void BM_Frame10000ObjectTweens(benchmark::State& state) {
    runFrames(state, [] { return rt::Value(rt::Object::make({{"x", 0}, {"y", 0}})); });
}
BENCHMARK(BM_Frame10000ObjectTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
