// A save of the task list, from tables of growing size up to about the
// largest task file the game takes (JTaskDatas::MAX_FILE_BYTES, some 4,000
// tasks). A save looks up every task by its id and hands the whole record to
// the save store; the time per task stays flat as the table grows (a lookup
// that walked the list made it grow with the table).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../common/SaveBenchSupport.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JTaskDatas.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JViewManager.h"
#include "game/task/JTaskControl.h"
#include "rt/files/AtomicWriter.h"
#include "rt/files/File.h"
#include "rt/system/Loop.h"

using namespace marbek;
using benchsupport::StorageFolder;
using benchsupport::taskFile;

namespace {

void BM_TaskSave(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    StorageFolder folder;
    rt::Loop::instance().resetForTests();
    JTaskDatas::clear();
    JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_TASK), taskFile(tasks));
    auto data = std::make_shared<JDataManager>();
    auto ctrl = std::make_shared<JControlManager>();
    auto view = std::make_shared<JViewManager>();
    data->init(view, ctrl);
    ctrl->init(data, view);
    view->init(data, ctrl);
    auto list = ctrl->TaskControl();
    list->initTask();
    if (list->MAX_TASK() != tasks) {
        state.SkipWithError("the task table was not built");
        return;
    }
    // The last task is locked: receiving it changes nothing, and saves.
    for (auto _ : state) list->receiveTask(tasks);
    state.SetItemsProcessed(state.iterations() * tasks);
    JTaskDatas::clear();
    JEmbedClassPbjData::clear();
}
BENCHMARK(BM_TaskSave)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
