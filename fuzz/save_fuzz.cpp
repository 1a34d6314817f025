// Opening a damaged save: the input is the save file. The store starts from
// it (or moves it aside and starts empty), every record is read, one is
// written; afterwards the file on disk is a save the next start reads
// without complaint, holding what was written. Never a crash, a hang or a
// huge allocation.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "FuzzTarget.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "framework/system/JViewManager.h"
#include "rt/core/Trace.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/system/Date.h"
#include "rt/system/Loop.h"

namespace {

using namespace marbek;

struct Registry : JControlManager {
    std::shared_ptr<JLocalControl> localControl() { return getObject<JLocalControl>(); }
};

const std::string& folder() {
    // Never destroyed: the clean-up at exit still needs the name.
    static const std::string* dir = [] {
        // In memory where possible: every save is synced to disk.
        std::string name = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                           "/marbek-fuzz-save-XXXXXX";
        if (!::mkdtemp(name.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return new std::string(name);
    }();
    return *dir;
}

const char* const kKeys[] = {JLocalDatas::LOCAL_DATA_BAG,   JLocalDatas::LOCAL_DATA_PLAYER,
                             JLocalDatas::LOCAL_DATA_TASK,  JLocalDatas::LOCAL_DATA_ACHIEVEMENT,
                             JLocalDatas::LOCAL_DATA_LOGIN, JLocalDatas::LOCAL_DATA_FREECOINS,
                             JLocalDatas::LOCAL_DATA_REATAPP};

std::shared_ptr<JLocalControl> start(std::shared_ptr<Registry>& keep) {
    auto data = std::make_shared<JDataManager>();
    keep = std::make_shared<Registry>();
    auto view = std::make_shared<JViewManager>();
    data->init(view, keep);
    keep->init(data, view);
    view->init(data, keep);
    return keep->localControl();
}

[[noreturn]] void broken(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::Loop::instance().resetForTests();
    rt::File::setStorageDirectory(folder());
    JConfig::MANUFACTURER = JConfig::MANUFACTURER_IOS;
    const std::string save = folder() + "/save4.txt";
    std::remove((save + ".bad").c_str());
    rt::replaceFileAtomically(save, data, size);
    auto previous = rt::setTraceSink([](const std::string&) {});
    {
        std::shared_ptr<Registry> keep;
        auto store = start(keep);
        for (const char* key : kKeys) store->getData(key);
        store->pushData(JLocalDatas::LOCAL_DATA_LOGIN, rt::Value(rt::Date::make(1.7e12)));
        store->deleteMe();  // the end of the store's working life: its save is let go
    }
    // The next start finds a sound save holding the record just written.
    int complaints = 0;
    rt::setTraceSink([&complaints](const std::string& line) { complaints += line.find("damaged") != std::string::npos; });
    {
        std::shared_ptr<Registry> keep;
        auto store = start(keep);
        if (complaints) broken("the store left a damaged save behind");
        if (!store->getData(JLocalDatas::LOCAL_DATA_LOGIN).isObject()) broken("the record written is lost");
        store->deleteMe();
    }
    rt::setTraceSink(previous);
    rt::File::resetDirectories();
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    auto bag = rt::Object::make({{"money", 500}, {"list", rt::Value(rt::Array::make({1001, 2001, 4001}))}});
    auto root = rt::Object::make({{JLocalDatas::LOCAL_DATA_BAG, rt::Value(bag)},
                                  {JLocalDatas::LOCAL_DATA_TASK, rt::Value(rt::Array::make({1, 2, "x", 2.5}))},
                                  {JLocalDatas::LOCAL_DATA_LOGIN, rt::Value(rt::Date::make(1.6e12))}});
    root->set("self", rt::Value(root));
    rt::ByteArray b;
    b.writeObject(rt::Value(root));
    root->set("self", rt::Value::null());  // let the sample go
    rt::ByteArray empty;
    empty.writeObject(rt::Value(rt::Object::make()));
    return {{b.bytes().begin(), b.bytes().end()}, {empty.bytes().begin(), empty.bytes().end()}, {0x09, 0x01, 0x01}};
}
