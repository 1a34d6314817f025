/*
 * Loads the art libraries one by one through runtime Loaders, then the model package, and keeps
 * them in one process-wide state, so a suite loads once and its tests build symbols from the
 * shared class domain. load() resets the loop first and reports the first failure as text.
 * unload() drops the state before resetting again.
 */
#include "support/LoadedArt.h"

#include <cstdlib>

#include "art/Catalogue.h"
#include "rt/core/Function.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/File.h"
#include "rt/net/URLRequest.h"
#include "rt/system/Loop.h"
#include "support/Pump.h"

namespace marbek::testing {

std::string assetDir() {
    const char* env = std::getenv("MARBEK_ASSETS");
    // An unset or empty MARBEK_ASSETS falls back to the build's own folder.
    return env && *env ? env : MARBEK_SUPPORT_ASSET_DIR;
}

LoadedArt::State& LoadedArt::state() {
    static State s;
    return s;
}

std::string LoadedArt::load() {
    rt::Loop::instance().resetForTests();
    state() = {};
    rt::File::setApplicationDirectory(assetDir());
    using namespace marbek::art;
    for (std::string_view lib : {kLibUI0, kLibUI, kLibIcon, kLibSound, kLibBg}) {
        auto loader = rt::Loader::make();
        auto done = std::make_shared<std::string>();
        for (const char* type : {"complete", "ioError", "securityError"})
            loader->contentLoaderInfo()->addEventListener(type, rt::fn([done](rt::Event& e) { *done = e.type(); }));
        loader->load(rt::URLRequest(std::string(lib)));
        pumpUntil([&] { return !done->empty(); }, 400);
        // A missing file, say, gives "<lib>: ioError (asset folder ...)" and the later libraries
        // are not tried.
        if (*done != "complete")
            return std::string(lib) + ": " + (done->empty() ? "no answer" : *done) + " (asset folder " + assetDir() + ")";
        // Kept in the state so the loader lives until unload().
        state().loaders.push_back(loader);
    }
    auto model = JEncryptFile::make();
    auto complete = std::make_shared<bool>(false);
    model->onComplete = rt::fn([complete] { *complete = true; });
    model->load();
    pumpUntil([&] { return *complete; }, 400);
    if (!*complete) return "the model package did not load (asset folder " + assetDir() + ")";
    state().model = model;
    return "";
}

void LoadedArt::unload() {
    state() = {};
    rt::Loop::instance().resetForTests();
}

rt::Value LoadedArt::make(const std::string& symbol) {
    auto cls = rt::ApplicationDomain::currentDomain()->getDefinition(symbol);
    return cls ? cls->construct() : rt::Value();
}

std::shared_ptr<rt::MovieClip> LoadedArt::model() {
    return state().model ? state().model->getClassByName() : nullptr;
}

namespace {
std::string& suiteFailure() {
    static std::string s;
    return s;
}
}  // namespace

void LoadedArtTest::SetUpTestSuite() { suiteFailure() = LoadedArt::load(); }

// Every test of the suite fails here with the text load() returned when the suite began.
void LoadedArtTest::SetUp() { ASSERT_EQ(suiteFailure(), "") << "the art did not load"; }

}  // namespace marbek::testing
