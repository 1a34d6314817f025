#pragma once
// The game's ground for its gameplay tests: a fresh loop on the virtual
// clock, the three managers wired as start-up wires them, the display layers
// on a stage of the device's screen, a private storage folder and an
// application folder of the test's own into which the real art libraries (or
// small libraries written by the test) are put.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"
#include "framework/embedded/EmbeddedImage.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/File.h"
#include "rt/files/LibraryFormat.h"
#include "rt/shell/MediaHooks.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/GameStage.h"
#include "support/LoadedArt.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace marbek::testing {

struct GameTest : ::testing::Test, GameStage {
    // Fresh for every SetUp (a table of cases may start afresh inside one test).
    std::unique_ptr<TempDir> appDir, storageDir;

    void SetUp() override {
        freshWorld();
        appDir = std::make_unique<TempDir>("marbek-game-app");
        storageDir = std::make_unique<TempDir>("marbek-game-storage");
        std::filesystem::create_directories(appDir->path() + "/assets");
        rt::File::setApplicationDirectory(appDir->path());
        rt::File::setStorageDirectory(storageDir->path());
    }
    void TearDown() override {
        stop();
        freshWorld();
        appDir = nullptr;
        storageDir = nullptr;
    }

    // Starts the managers and the layers on a device (its screen w x h when given).
    void startSystem(const std::string& device = "ios", int w = 0, int h = 0) {
        const auto profile = rt::DeviceProfile::named(device);
        GameStage::start(device, w > 0 ? w : profile.screenWidth, h > 0 ? h : profile.screenHeight);
    }

    // Puts a real asset into the test's application folder where the program
    // has it: a library or the model package beside the program, a picture
    // of its own in the asset folder.
    void useRealAsset(const std::string& name) const {
        const bool library = name.ends_with(".swf") || name.ends_with(".zip");
        std::filesystem::create_symlink(assetDir() + "/" + name, appDir->path() + (library ? "/" : "/assets/") + name);
    }
    void useAllRealLibraries() const {
        for (const char* n : {"0_UI.swf", "1_UI.swf", "2_Model.zip", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"})
            useRealAsset(n);
    }
    // Writes a library of the test's own, beside the program, under a library name.
    void writeLibrary(const std::string& name, const rt::lib::Library& lib) const {
        rt::lib::writeFile(lib, appDir->path() + "/" + name);
    }

};

// A short, silent PCM WAV file: enough for a sound symbol that plays.
inline std::vector<uint8_t> tinyWav() {
    const uint32_t rate = 8000, samples = 80;
    std::vector<uint8_t> b;
    auto u32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&b](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF"); u32(36 + samples * 2); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(samples * 2);
    b.insert(b.end(), samples * 2, 0);
    return b;
}

}  // namespace marbek::testing
