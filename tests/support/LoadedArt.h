#pragma once
// The game's art as the game meets it: every library of the asset folder
// loaded through the runtime's Loader into the shared class domain, in the
// order of their numbers, and the model out of its scrambled package. Symbols
// are then built by name, as screens build them.
//
//   class MyScreenTest : public marbek::testing::LoadedArtTest {};
//   TEST_F(MyScreenTest, ...) { auto view = make("ShopView").as<rt::MovieClip>(); ... }
//
// Loading takes a moment, so it happens once per test suite. The asset
// folder is the build's own (MARBEK_ASSETS overrides it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/loading/JEncryptFile.h"
#include "rt/core/Value.h"
#include "rt/library/Loader.h"

namespace marbek::testing {

// The folder the build draws the art into (MARBEK_ASSETS when set).
std::string assetDir();

class LoadedArt {
public:
    // Loads every library and the model; an empty answer when all loaded,
    // otherwise what failed. Sets the application folder to the asset folder
    // and installs the media hooks (pictures decode, sounds load).
    static std::string load();
    // Empties the class domain and the loop and forgets the loaded libraries.
    static void unload();
    // A new instance of an exported symbol; undefined when no library has it.
    static rt::Value make(const std::string& symbol);
    // The model clip out of its package (null before load()).
    static std::shared_ptr<rt::MovieClip> model();
    // The package loader that handed it out.
    static const JEncryptFilePtr& modelFile() { return state().model; }

private:
    struct State {
        std::vector<rt::LoaderPtr> loaders;
        JEncryptFilePtr model;
    };
    static State& state();
};

// A test suite with the art loaded once for all its tests.
class LoadedArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { LoadedArt::unload(); }
    void SetUp() override;
    static rt::Value make(const std::string& symbol) { return LoadedArt::make(symbol); }
};

}  // namespace marbek::testing
