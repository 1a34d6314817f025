// Model package: the input is the package file "2_Model.zip" itself, read
// the way the game reads it (zip stream, first entry, unscrambled, loaded as
// an art library). Any input ends in the model or in one logged reason, never
// in a crash, a hang or a huge allocation.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "FuzzTarget.h"
#include "framework/loading/JEncryptFile.h"
#include "framework/loading/ModelPackage.h"
#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/File.h"
#include "rt/files/LibraryFormat.h"
#include "rt/system/Loop.h"
#include "rt_io/LibraryFixture.h"

namespace {

const std::string& folder() {
    // Never destroyed: the clean-up at exit still needs the name.
    static const std::string* dir = [] {
        // In memory where possible: every save is synced to disk.
        std::string name = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                           "/marbek-fuzz-model-XXXXXX";
        if (!::mkdtemp(name.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return new std::string(name);
    }();
    return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::replaceFileAtomically(folder() + "/" + marbek::MODEL_PACKAGE_NAME, data, size);
    rt::Loop::instance().resetForTests();
    rt::File::setApplicationDirectory(folder());
    int reasons = 0;
    auto previous = rt::setTraceSink([&reasons](const std::string& line) {
        if (line.find("Model package") != std::string::npos) ++reasons;
    });
    bool complete = false;
    {
        auto model = marbek::JEncryptFile::make();
        model->onComplete = rt::fn([&complete] { complete = true; });
        model->load();
        for (int i = 0; i < 200 && !complete && reasons == 0; ++i) rt::Loop::instance().pump();
        if (complete) model->getClassByName();
    }
    rt::setTraceSink(previous);
    if (complete && reasons > 0) {
        std::fprintf(stderr, "the model both loaded and failed\n");
        std::abort();
    }
    if (reasons > 1) {
        std::fprintf(stderr, "one failed package reported %d times\n", reasons);
        std::abort();
    }
    rt::ApplicationDomain::currentDomain()->clear();
    rt::File::resetDirectories();
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const auto library = rt::lib::write(marbek::testing::sampleLibrary(), false);
    const auto packed = rt::lib::write(marbek::testing::sampleLibrary(), true);
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& package : {marbek::packModelPackage(library, false), marbek::packModelPackage(library, true),
                                marbek::packModelPackage(packed, false)})
        seeds.emplace_back(package->bytes().begin(), package->bytes().end());
    return seeds;
}
