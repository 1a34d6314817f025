// Data tables: one data file is replaced by the input (its first byte says
// which), the others are the shipped files; then the tables built from it
// (settings, texts, tasks, clothing or campaigns) are read and looked up as
// the game does. Any
// input gives values or an rt::Error, never a crash, a hang or a huge
// allocation.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "FuzzTarget.h"
#include "framework/data/JCampaignDatas.h"
#include "framework/data/JClothingDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/data/JTaskDatas.h"
#include "rt/core/Errors.h"
#include "rt/core/Trace.h"
#include "rt/system/Loop.h"

namespace {

using marbek::JEmbedClassPbjData;

const std::pair<const char*, const char*> kFiles[] = {
    {JEmbedClassPbjData::TYPE_GAMECONFIG, "gameconfig.xml"}, {JEmbedClassPbjData::TYPE_LANGUAGE, "language.xml"},
    {JEmbedClassPbjData::TYPE_TASK, "task.xml"},             {JEmbedClassPbjData::TYPE_CLOTHING, "clothing.xml"},
    {JEmbedClassPbjData::TYPE_INITCLOTHING, "initclothing.xml"},
    {JEmbedClassPbjData::TYPE_CAMPAIGN, nullptr},  // comes from the network: a small sample
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

const std::string& shipped(size_t i) {
    static std::string texts[kFileCount];
    static bool read = false;
    if (!read) {
        read = true;
        for (size_t k = 0; k < kFileCount; ++k) {
            if (!kFiles[k].second) {
                texts[k] = "<campaigns><campaign><id>1</id><name>next</name><title>Play</title></campaign></campaigns>";
                continue;
            }
            std::ifstream in(std::string(MARBEK_SOURCE_DIR) + "/assets/xml/" + kFiles[k].second, std::ios::binary);
            texts[k].assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return texts[i];
}

template <class F>
void lookUp(F&& f) {
    try {
        f();
    } catch (const rt::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    rt::Loop::instance().resetForTests();  // every table forgotten
    auto previous = rt::setTraceSink([](const std::string&) {});
    const size_t replaced = data[0] % kFileCount;
    for (size_t k = 0; k < kFileCount; ++k)
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(kFiles[k].first),
                                  k == replaced ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                                : shipped(k));
    // Only the tables the replaced file feeds: the shipped ones are sound,
    // and the large clothing file need not be parsed on every run.
    using namespace marbek;
    const std::string type = kFiles[replaced].first;
    lookUp([] { JGameConfig::initData(); });
    if (type == JEmbedClassPbjData::TYPE_LANGUAGE || type == JEmbedClassPbjData::TYPE_GAMECONFIG) {
        (void)JLanguageDatas::problem();
        lookUp([] { JLanguageDatas::getLanguage(JLanguageDatas::FREECOINS); });
        lookUp([] { JLanguageDatas::getMessage(JLanguageDatas::MESSAGE_1, rt::Array::make({1, "two", 3})); });
    }
    // As the load chain builds them, then as the game looks them up.
    if (type == JEmbedClassPbjData::TYPE_TASK) lookUp([] { JTaskDatas::initData(); });
    if (type == JEmbedClassPbjData::TYPE_CLOTHING) lookUp([] { JClothingDatas::initClothing(); });
    if (type == JEmbedClassPbjData::TYPE_INITCLOTHING) lookUp([] { JClothingDatas::initInitClothing(); });
    if (type == JEmbedClassPbjData::TYPE_TASK) lookUp([] {
            for (int id = 0; id <= 3; ++id) JTaskDatas::getTaskById(id);
        });
    if (type == JEmbedClassPbjData::TYPE_CLOTHING || type == JEmbedClassPbjData::TYPE_INITCLOTHING) lookUp([] {
            JClothingDatas::getClothingById(1001);
            JClothingDatas::getClothingByType(1);
            JClothingDatas::getInitClothing();
            JClothingDatas::MAX_CLOTHINGTYPE();
        });
    if (type == JEmbedClassPbjData::TYPE_CAMPAIGN) lookUp([] { JCampaignDatas::getCampaignById(1); });
    rt::setTraceSink(previous);
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t k = 0; k < kFileCount; ++k) {
        std::vector<uint8_t> s{static_cast<uint8_t>(k)};
        s.insert(s.end(), shipped(k).begin(), shipped(k).end());
        seeds.push_back(std::move(s));
    }
    return seeds;
}
