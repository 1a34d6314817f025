// The save store's cost per write, with the seven records of a played game in
// it: what the game's thread pays for pushData (encode, hand the bytes to the
// writer thread), and the whole write to disk (temporary, sync, rename) when
// each one is waited for. The encoding alone and a start of the store are
// measured beside it, so the share of the disk is visible as a ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../common/SaveBenchSupport.h"
#include "framework/data/JLocalDatas.h"
#include "framework/system/JLocalControl.h"
#include "rt/files/AtomicWriter.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/system/Date.h"

using namespace marbek;
using benchsupport::StorageFolder;
using rt::Array;
using rt::Object;
using rt::Value;

namespace {

std::shared_ptr<Object> bag(int items, int money) {
    auto list = Array::make();
    for (int i = 0; i < items; ++i) list->push(Value(101 + i));
    return Object::make({{"list", Value(list)}, {"money", money}});
}

// A store holding the seven records a played game leaves behind.
std::shared_ptr<JLocalControl> playedStore() {
    const double start = 1.7e12;
    auto store = std::make_shared<JLocalControl>();
    store->init(nullptr, nullptr, nullptr);
    auto worn = Array::make();
    for (int type = 1; type <= 8; ++type) worn->setIndex(type, Value(type * 100 + 1));
    auto tasks = Array::make();
    for (int i = 0; i < 20; ++i) tasks->push(Value(Array::make({i % 5, Value(worn)})));
    auto achievements = Array::make();
    for (int i = 0; i < 30; ++i) achievements->push(Value(i % 3 == 0));
    store->pushData(JLocalDatas::LOCAL_DATA_BAG, Value(bag(40, 1350)));
    store->pushData(JLocalDatas::LOCAL_DATA_PLAYER, Value(worn));
    store->pushData(JLocalDatas::LOCAL_DATA_TASK, Value(tasks));
    store->pushData(JLocalDatas::LOCAL_DATA_ACHIEVEMENT, Value(achievements));
    store->pushData(JLocalDatas::LOCAL_DATA_LOGIN,
                    Value(Object::make({{"date", Value(rt::Date::make(start))}, {"loginCount", 12}, {"loginSequence", 4}})));
    store->pushData(JLocalDatas::LOCAL_DATA_FREECOINS, Value(Array::make({start + 600000.5, 2, 4})));
    store->pushData(JLocalDatas::LOCAL_DATA_REATAPP, Value(Object::make({{"rate", false}, {"date", start + 86400000}})));
    return store;
}

void BM_PushData(benchmark::State& state) {
    StorageFolder folder;
    auto store = playedStore();
    int money = 0;
    for (auto _ : state) store->pushData(JLocalDatas::LOCAL_DATA_BAG, Value(bag(40, ++money)));
    rt::AtomicWriter::instance().flush();
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(JLocalControl::savePath())));
}
BENCHMARK(BM_PushData)->Unit(benchmark::kMicrosecond);

// pushData and its write to disk, waited for.
void BM_PushDataToDisk(benchmark::State& state) {
    StorageFolder folder;
    auto store = playedStore();
    int money = 0;
    for (auto _ : state) {
        store->pushData(JLocalDatas::LOCAL_DATA_BAG, Value(bag(40, ++money)));
        rt::AtomicWriter::instance().flush();
    }
}
BENCHMARK(BM_PushDataToDisk)->Unit(benchmark::kMicrosecond);

// The same whole-store encoding without the file.
void BM_EncodeStore(benchmark::State& state) {
    StorageFolder folder;
    auto store = playedStore();
    auto so = Object::make();
    for (const char* key : {JLocalDatas::LOCAL_DATA_BAG, JLocalDatas::LOCAL_DATA_PLAYER, JLocalDatas::LOCAL_DATA_TASK,
                            JLocalDatas::LOCAL_DATA_ACHIEVEMENT, JLocalDatas::LOCAL_DATA_LOGIN,
                            JLocalDatas::LOCAL_DATA_FREECOINS, JLocalDatas::LOCAL_DATA_REATAPP})
        so->set(key, store->getData(key));
    for (auto _ : state) {
        rt::ByteArray bytes;
        bytes.writeObject(Value(so));
        benchmark::DoNotOptimize(bytes.length());
    }
}
BENCHMARK(BM_EncodeStore)->Unit(benchmark::kMicrosecond);

// A start of the store from that file, and one read of a record.
void BM_StartAndRead(benchmark::State& state) {
    StorageFolder folder;
    playedStore();
    for (auto _ : state) {
        auto store = std::make_shared<JLocalControl>();
        store->init(nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(store->getData(JLocalDatas::LOCAL_DATA_TASK));
    }
}
BENCHMARK(BM_StartAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
