// AMF 3 write and read of a save-sized record: a bag of a few hundred owned
// items, worn clothes, task and achievement states, and the small records.
#include <benchmark/benchmark.h>

#include "rt/files/ByteArray.h"

namespace {
using rt::Value;

// Builds a nested record of objects, arrays, numbers, strings and booleans, shared by all four
// benchmarks. It holds 320 items, 12 player entries keyed "1" to "12" with values 1007 to 1084, 60
// tasks each holding a four-number array, and 40 achievements alternating true and false.
rt::Value makeSave() {
    auto bag = rt::Object::make();
    auto owned = rt::Array::make();
    for (int i = 0; i < 320; ++i)
        owned->push(rt::Object::make({{"id", 1000 + i}, {"type", 1 + i % 12}, {"icon", "icon_" + std::to_string(1 + i % 10) + "_00" + std::to_string(10 + i % 50)}}));
    bag->set("items", owned);
    bag->set("money", 123456);
    auto player = rt::Object::make();
    for (int t = 1; t <= 12; ++t) player->set(std::to_string(t), Value(1000 + t * 7));
    auto tasks = rt::Array::make();
    for (int i = 0; i < 60; ++i)
        tasks->push(rt::Object::make({{"id", i}, {"state", i % 3}, {"stars", i % 6}, {"snapshot", rt::Array::make({1, 2, 3, 4})}}));
    auto achievements = rt::Array::make();
    for (int i = 0; i < 40; ++i) achievements->push(rt::Object::make({{"id", i}, {"got", i % 2 == 0}}));
    auto save = rt::Object::make({{"LOCAL_DATA_BAG", bag},
                                  {"LOCAL_DATA_PLAYER", player},
                                  {"LOCAL_DATA_TASK", tasks},
                                  {"LOCAL_DATA_ACHIEVEMENT", achievements},
                                  {"LOCAL_DATA_LOGIN", rt::Object::make({{"day", 20240101}, {"count", 3}})},
                                  {"LOCAL_DATA_FREECOINS", rt::Object::make({{"time", 1.7e12}})},
                                  {"LOCAL_DATA_REATAPP", rt::Object::make({{"rated", false}, {"count", 2}})}});
    return save;
}


void BM_Amf3Write(benchmark::State& state) {
    // The record is built once, outside the loop, so only encoding is timed.
    const Value save = makeSave();
    size_t bytes = 0;
    for (auto _ : state) {
        // A new ByteArray each iteration means every write starts empty. Every pass writes the
        // same record, so the last length stands for all of them.
        rt::ByteArray b;
        b.writeObject(save);
        bytes = b.length();
        benchmark::DoNotOptimize(b.bytes().data());
    }
    // The encoded size is reported as its own counter beside the throughput.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Amf3Write);

void BM_Amf3Read(benchmark::State& state) {
    rt::ByteArray b;
    // The record is encoded once. Because readObject moves the position forward, each iteration
    // rewinds to 0 before reading.
    b.writeObject(makeSave());
    for (auto _ : state) {
        b.setPosition(0);
        Value v = b.readObject();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.length()));
}
BENCHMARK(BM_Amf3Read);

void BM_Amf3RoundTrip(benchmark::State& state) {
    const Value save = makeSave();
    for (auto _ : state) {
        rt::ByteArray b;
        b.writeObject(save);
        // The write leaves the position at the end, so the position is rewound to 0 before reading
        // back.
        b.setPosition(0);
        Value copy = b.readObject();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Amf3RoundTrip);

void BM_Amf3RoundTripCompressed(benchmark::State& state) {
    const Value save = makeSave();
    for (auto _ : state) {
        rt::ByteArray b;
        b.writeObject(save);
        // Compressing and uncompressing are both inside the timed loop, so the difference from the
        // plain round trip is their cost.
        b.compress();
        b.uncompress();
        Value copy = b.readObject();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Amf3RoundTripCompressed);

}  // namespace

BENCHMARK_MAIN();
