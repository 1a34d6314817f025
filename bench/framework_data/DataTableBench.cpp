// The task table built from task files of growing size: parse, read every
// record and key it by id, then one lookup per task as the task list does at
// start. The time per record stays flat as the file grows (a read that walked
// the records again for each record made it grow with the file).
#include <benchmark/benchmark.h>

#include <string>

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JTaskDatas.h"
#include "rt/system/Loop.h"

using namespace marbek;

namespace {

std::string taskFile(int tasks) {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tasks>\n";
    for (int id = 1; id <= tasks; ++id)
        s += "  <task><id>" + std::to_string(id) +
             "</id><taskName>甜心约会</taskName><taskType>1</taskType><scoreMax>5</scoreMax>"
             "<clothesId>2</clothesId><clothesIdMin>2</clothesIdMin><clothesIdMax>4</clothesIdMax><star>1</star>"
             "<money>100</money><describe1>one</describe1><describe2>two</describe2><describe3>three</describe3>"
             "</task>\n";
    return s + "</tasks>\n";
}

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
