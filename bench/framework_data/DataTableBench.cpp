// The task table built from task files of growing size: parse, read every
// record and key it by id, then one lookup per task as the task list does at
// start. The time per record stays flat as the file grows (a read that walked
// the records again for each record made it grow with the file).
#include <benchmark/benchmark.h>

#include <string>

#include "../common/SaveBenchSupport.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JTaskDatas.h"
#include "rt/system/Loop.h"

using namespace marbek;
using benchsupport::taskFile;

namespace {

void BM_TaskTable(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    const std::string text = taskFile(tasks);
    for (auto _ : state) {
        rt::Loop::instance().resetForTests();  // the table forgotten
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_TASK), text);
        JTaskDatas::initData();
        for (int id = 1; id <= JTaskDatas::TASK_MAX_NUM; ++id) benchmark::DoNotOptimize(JTaskDatas::getTaskById(id));
    }
    state.SetItemsProcessed(state.iterations() * tasks);
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
// Up to about the largest task file the game takes (JTaskDatas::MAX_FILE_BYTES).
BENCHMARK(BM_TaskTable)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
