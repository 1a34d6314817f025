// The task table built from task files of growing size: parse, read every
// record and key it by id, then one lookup per task as the task list does at
// start. The time per record stays flat as the file grows (a read that walked
// the records again for each record made it grow with the file).
//
// The campaign table: what the frame that receives a remote campaign list
// does with it, after the worker has parsed it (the first lookup, and the
// wall's lookups of its campaigns). A list of up to 1 MiB may hold about
// 2,900 campaigns; the wall shows 20.
#include <benchmark/benchmark.h>

#include <any>
#include <string>

#include "../common/SaveBenchSupport.h"
#include "framework/data/JCampaignDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JTaskDatas.h"
#include "framework/data/XMLAsset.h"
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

// Campaigns as the promotion server writes them: about 360 bytes each.
std::string campaignList(int count) {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<campaigns>\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        s += "  <campaign>\n    <id>" + n + "</id>\n    <name>c" + n + "</name>\n    <title>campaign " + n +
             "</title>\n    <imageUrl>http://127.0.0.1:40000/mob/img/small" + n +
             ".png</imageUrl>\n    <touchUrl>http://example.invalid/game" + n +
             "</touchUrl>\n    <width>600</width>\n    <height>120</height>\n    <fullView>0</fullView>\n"
             "  </campaign>\n";
    }
    return s + "</campaigns>\n";
}

// The frame's share: the answer stored and the first lookups of the wall.
// With the list read ahead as loadXML reads it (on the worker, with the
// parse), or from the parsed tree on the frame itself, as a table without a
// reader of its own still does.
void BM_CampaignTableOnTheFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool readAhead = state.range(1) != 0;
    const std::string text = campaignList(count);
    const std::string key = JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_CAMPAIGN);
    for (auto _ : state) {
        state.PauseTiming();
        rt::Loop::instance().resetForTests();  // the table forgotten
        auto tree = XMLAsset::fromText(text);
        std::any table;
        if (readAhead) {
            table = JEmbedClassPbjData::readAhead(key, tree);
            tree.reset();
        }
        std::string answer = text;
        state.ResumeTiming();
        JEmbedClassPbjData::storeParsed(key, std::move(answer), std::move(tree), nullptr, std::move(table));
        for (int id = 1; id <= 20; ++id) benchmark::DoNotOptimize(JCampaignDatas::getCampaignById(id));
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CampaignTableOnTheFrame)
    ->ArgNames({"campaigns", "readAhead"})
    ->ArgsProduct({{20, 2900}, {0, 1}})
    ->Iterations(40)  // the frame's share is small beside the set-up it pauses for
    ->Unit(benchmark::kMicrosecond);

// The worker's share of a list read ahead: the parse and the reading.
void BM_CampaignListOnTheWorker(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = campaignList(count);
    const std::string key = JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_CAMPAIGN);
    for (auto _ : state) benchmark::DoNotOptimize(JEmbedClassPbjData::readAhead(key, XMLAsset::fromText(text)));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CampaignListOnTheWorker)->Arg(2900)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
