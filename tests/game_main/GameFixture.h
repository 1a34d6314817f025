#pragma once
// The game as play begins, on the real art and data files: a fresh loop on
// the virtual clock, a stage of the device's screen with the display layers,
// the data files in the text store, the art libraries loaded through the
// loader control, and a private storage folder for the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/JClothingDatas.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JLocalControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"
#include "rt/core/Trace.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/files/File.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Multitouch.h"
#include "support/GameStage.h"
#include "support/LoadedArt.h"
#include "support/TempDir.h"

namespace marbek::testing {

struct GameFixture : ::testing::Test, GameStage {
    // The storage folder, as a path ("storage / name").
    std::filesystem::path storage;

    void SetUp() override {
        freshWorld();
        storageDir_ = std::make_unique<TempDir>("marbek-game-main");
        storage = storageDir_->path();
        useFolders();
    }

    void TearDown() override {
        stop();
        freshWorld();
        storageDir_.reset();
    }

    // The folders the program is started with: the real assets, the test's storage.
    void useFolders() const {
        rt::File::setApplicationDirectory(assetDir());
        rt::File::setStorageDirectory(storage.string());
    }

    // A fresh start of the program on the same storage folder: new loop,
    // managers, stage and layers, the libraries loaded again.
    void start(std::initializer_list<const char*> libraries, const std::string& device = "ios", int w = 640,
               int h = 1136) {
        shutDown();  // the reset puts the configuration back to its load values
        useFolders();  // and forgets the folders, which each start is given again
        storeDataFiles();
        GameStage::start(device, w, h);
        for (const char* lib : libraries) ASSERT_TRUE(loadLibrary(lib)) << lib << " did not load from " << assetDir();
    }

    // The data files in the text store, as the load chain leaves them, and
    // the settings parsed; a test may replace a text before its start().
    void storeDataFiles() {
        for (const char* type : {"gameconfig", "language", "clothing", "initclothing", "task", "achievement"}) {
            const std::string key = JEmbedClassPbjData::keyOf(type);
            if (!replaced.count(key)) JEmbedClassPbjData::store(key, readText(assetDir() + "/xml/" + type + ".xml"));
        }
        for (const auto& [key, text] : replaced) JEmbedClassPbjData::store(key, text);
        JGameConfig::initData();
    }
    std::map<std::string, std::string> replaced;

    void shutDown() {
        stop();
        rt::Loop::instance().resetForTests();
    }

    // Frames on the virtual clock, enough for every 0.25 s and 0.5 s slide.
    static void run(double ms) { rt::Loop::instance().advance(ms); }
    static void frame() { rt::Loop::instance().pump(); }

    // The save file's record under key as the next start would read it.
    rt::Value savedRecord(const std::string& key) {
        auto store = std::make_shared<JLocalControl>();
        store->init(data, view, ctrl);
        return store->getData(key);
    }

    // Lines written to standard error while f runs.
    template <class F>
    static std::vector<std::string> errorLines(F&& f) {
        std::vector<std::string> lines;
        auto previous = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
        try {
            f();
        } catch (...) {
            rt::setTraceSink(previous);
            throw;
        }
        rt::setTraceSink(previous);
        return lines;
    }

private:
    std::unique_ptr<TempDir> storageDir_;
};

}  // namespace marbek::testing
