/*
 * Tests the model package: bytes scrambled by adding a fixed constant modulo 256, packed as a zip
 * with one entry, written from files, and loaded by JEncryptFile over frames. Each test builds a
 * package in memory, writes it into an AppFolder, and then drives loading with pumpFrames. It then
 * checks completion counts, the clip that comes back, and the trace output. LogCapture swaps the
 * trace sink for its lifetime, so failures can be counted by message text.
 */
#include <gtest/gtest.h>

#include "framework/loading/File.h"
#include "framework/loading/ILibraryLoader.h"
#include "framework/loading/JEncryptFile.h"
#include "framework/loading/ModelPackage.h"
#include "support/TestLibraries.h"
#include "rt/core/Trace.h"
#include "support/AppFolder.h"
#include "support/Pump.h"
#include "zip/ZipArchive.h"
#include "zip/ZipBytes.h"

using namespace marbek;
using marbek::testing::AppFolder;
using marbek::testing::pumpFrames;
using marbek::testing::pumpUntil;
using marbek::testing::Bytes;

namespace {

// The prefix shows up in the library's symbol names, as the shared-domain check for prefix +
// "ModelView" expects, so each case's symbols differ.
Bytes modelLibraryBytes(const std::string& prefix) { return rt::lib::write(marbek::testing::modelLibrary(prefix)); }
Bytes packageBytes(const rt::ByteArrayPtr& package) { return {package->bytes().begin(), package->bytes().end()}; }

// Captures what goes to the trace sink (logError writes there too).
struct LogCapture {
    std::vector<std::string> lines;
    rt::TraceSink old;
    // The sink lambda keeps this, so it works only while the capture lives. The destructor puts
    // back whatever sink was installed before.
    LogCapture() { old = rt::setTraceSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { rt::setTraceSink(old); }
    int count(const std::string& part) const {
        int n = 0;
        // Counts lines that contain part, not occurrences: a line holding part twice adds one.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

struct Loaded {
    JEncryptFilePtr file;
    int completions = 0;
    int completionsInFirstFrame = 0;
};

// Pumps one frame and then 19 more, 20 in all. completionsInFirstFrame tells whether loading
// finished in that first frame, which the stored and deflated cases expect.
Loaded loadPackage() {
    Loaded r;
    r.file = JEncryptFile::make();
    // The callback holds a reference to the local r, so it counts completions only while the pumps
    // below run.
    r.file->onComplete = rt::fn([&r] { ++r.completions; });
    r.file->load("any argument");
    EXPECT_EQ(r.completions, 0) << "completed inside load()";
    pumpFrames(1);
    r.completionsInFirstFrame = r.completions;
    pumpFrames(19);
    return r;
}

}  // namespace

TEST(ModelPackage, ScramblingWrapsAroundAndIsUndone) {
    // A zero constant would make scrambling the identity, and the wrap-around cases below would
    // not test anything.
    static_assert(MODEL_SCRAMBLE_CONSTANT > 0, "a zero constant would not scramble");
    const int c = MODEL_SCRAMBLE_CONSTANT;
    struct Case {
        int plain, scrambled;
    };
    // The rule is (plain + c) % 256. For example, 256 - c wraps to 0 and 255 wraps to c - 1.
    const Case cases[] = {{0, c}, {255 - c, 255}, {256 - c, 0}, {255, c - 1}, {7, (7 + c) % 256}};
    for (const auto& k : cases) {
        EXPECT_EQ(scrambleModelByte(uint8_t(k.plain)), k.scrambled) << k.plain;
        // A scrambled byte below C comes back as b - C + 256.
        EXPECT_EQ(unscrambleModelByte(uint8_t(k.scrambled)), k.plain) << k.scrambled;
    }
    // Round-trips every one of the 256 byte values. The inequality shows that scrambling really
    // changes the buffer.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    EXPECT_EQ(unscrambleModelBytes(scrambleModelBytes(all)), all);
    EXPECT_NE(scrambleModelBytes(all), all);
}

TEST(ModelPackage, BulkUnscrambleMatchesTheByteRuleInPlaceAndAtAnyLength) {
    // Every byte value at every place of an 8-byte step (a carry must not
    // reach the neighbour), and lengths that end inside a step.
    for (size_t length : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9), size_t(263), size_t(2051)}) {
        Bytes scrambled(length);
        // 37 is odd, so i * 37 mod 256 passes through all 256 values every 256 bytes. The i / 256
        // term shifts that pattern for each later block.
        for (size_t i = 0; i < length; ++i) scrambled[i] = uint8_t(i * 37 + i / 256);
        Bytes expected(length);
        for (size_t i = 0; i < length; ++i) expected[i] = unscrambleModelByte(scrambled[i]);

        // One extra 0xEE sentinel after the output catches any write past length, including a bulk
        // step that overruns the tail.
        Bytes apart(length + 1, 0xEE);
        unscrambleModelBytes(scrambled, apart.data());
        EXPECT_EQ(Bytes(apart.begin(), apart.begin() + length), expected) << length;
        EXPECT_EQ(apart.back(), 0xEE) << "wrote past the end, length " << length;

        // Source and destination are the same buffer, so each step must read its bytes before it
        // writes them.
        Bytes inPlace = scrambled;
        unscrambleModelBytes(inPlace, inPlace.data());
        EXPECT_EQ(inPlace, expected) << length;
    }
}

TEST(ModelPackage, PackerWritesOneScrambledEntry) {
    const Bytes library = modelLibraryBytes("pk_");
    for (bool deflate : {true, false}) {
        auto package = packModelPackage(library, deflate);
        auto reader = zip::ZipArchive::make();
        reader->loadBytes(package);
        ASSERT_EQ(reader->getFileCount(), 1u);
        auto entry = reader->getFileAt(0);
        EXPECT_EQ(entry->filename(), MODEL_LIBRARY_NAME);
        // Zip compression method 8 is deflate and 0 is stored.
        EXPECT_EQ(entry->compressionMethod(), deflate ? 8 : 0);
        // The entry holds the scrambled library, not the plain bytes.
        EXPECT_EQ(entry->content()->bytes(), scrambleModelBytes(library));
    }
}

TEST(ModelPackage, WriteModelPackageReadsAndWritesFiles) {
    AppFolder app;
    app.write("lib/model.mbkl", modelLibraryBytes("wf_"));
    // The output path is where the loader looks, as its single completion after load() shows.
    writeModelPackage(app.path() + "/lib/model.mbkl", app.path() + "/2_Model.zip");
    auto f = JEncryptFile::make();
    int done = 0;
    f->onComplete = rt::fn([&] { ++done; });
    f->load();
    pumpFrames(20);
    EXPECT_EQ(done, 1);
    // A missing input file throws rt::IOError rather than writing an empty package.
    EXPECT_THROW(writeModelPackage(app.path() + "/missing.mbkl", app.path() + "/x.zip"), rt::IOError);
}

TEST(JEncryptFile, LoadsTheModelClipFromStoredOrDeflatedPackages) {
    struct Case {
        const char* prefix;
        bool deflate;
        bool secondEntry;
    };
    // The cases are deflated, stored, and a hand-built archive whose first entry has another name
    // and is followed by an entry that is not a library.
    const Case cases[] = {{"jd_", true, false}, {"js_", false, false}, {"j2_", true, true}};
    for (const auto& c : cases) {
        AppFolder app;
        const Bytes library = modelLibraryBytes(c.prefix);
        rt::ByteArrayPtr package;
        if (c.secondEntry) {
            // Only the first entry counts, whatever the others hold.
            auto z = zip::ZipArchive::make();
            z->addFile("whatever-name.bin", rt::ByteArray::make(scrambleModelBytes(library)));
            z->addFileFromString("second.txt", "not a library at all");
            package = rt::ByteArray::make();
            z->serialize(package.get());
        } else {
            package = packModelPackage(library, c.deflate);
        }
        app.write(MODEL_PACKAGE_NAME, package->bytes());

        Loaded r = loadPackage();
        ASSERT_EQ(r.completions, 1) << c.prefix;
        // The package is at hand: read, unpacked and loaded as a library in one frame.
        EXPECT_EQ(r.completionsInFirstFrame, 1) << c.prefix;
        // onComplete is reset to nullptr once it has fired, so it cannot fire twice.
        EXPECT_EQ(r.file->onComplete, nullptr);  // cleared after the call

        auto model = r.file->getClassByName("ModelView");
        ASSERT_TRUE(model) << c.prefix;
        // Any name, even an empty one, returns the same model clip.
        EXPECT_EQ(r.file->getClassByName("AnyOtherName"), model);
        EXPECT_EQ(r.file->getClassByName(""), model);
        ASSERT_EQ(model->numChildren(), 3);
        auto hair = std::dynamic_pointer_cast<rt::MovieClip>(model->getChildAt(0));
        auto dress = std::dynamic_pointer_cast<rt::MovieClip>(model->getChildAt(2));
        ASSERT_TRUE(hair && dress);
        EXPECT_EQ(hair->totalFrames(), 3);
        // Clip children are stopped at frame 1 on every call.
        hair->gotoAndPlay(3);
        dress->gotoAndStop(2);
        EXPECT_EQ(r.file->getClassByName("ModelView"), model);
        EXPECT_EQ(hair->currentFrame(), 1);
        EXPECT_EQ(dress->currentFrame(), 1);
        EXPECT_FALSE(hair->isPlaying());
        // The library's symbols joined the shared domain.
        EXPECT_TRUE(rt::ApplicationDomain::currentDomain()->hasDefinition(std::string(c.prefix) + "ModelView"));
    }
}

TEST(JEncryptFile, FailuresEndWithoutCallbackAndAreReportedOnce) {
    const Bytes library = modelLibraryBytes("jf_");
    const Bytes whole = packageBytes(packModelPackage(library, true));
    // A zip with one entry ends with a 22-byte end record (no comment) after a 46-byte central
    // header plus the file name. Subtracting both from the size gives the offset where the first
    // entry's data ends.
    const size_t firstEntryEnd = whole.size() - 22 - (46 + std::string(MODEL_LIBRARY_NAME).size());
    // Starts with the "PK" letters of a zip record but carries a signature the reader does not
    // know, which matches the "Unknown record signature" reason.
    Bytes notAZip = marbek::testing::bytesOf("PK\x09\x09 certainly not a zip archive");
    struct Case {
        const char* what;
        bool write;
        Bytes bytes;
        int completions;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", false, {}, 0, "cannot be read"},
        {"cut inside the first entry", true, Bytes(whole.begin(), whole.begin() + whole.size() / 2), 0,
         "no complete entry"},
        {"not a zip", true, notAZip, 0, "damaged archive (Unknown record signature"},
        {"not a library inside", true, packageBytes(packModelPackage(marbek::testing::bytesOf("not a library"), true)), 0,
         "does not load"},
        // Cut after the first entry: the download's end still lets it load.
        {"cut after the first entry", true, Bytes(whole.begin(), whole.begin() + firstEntryEnd), 1, nullptr},
    };
    for (const auto& c : cases) {
        AppFolder app;
        // The missing case writes nothing, so the package file does not exist.
        if (c.write) app.write(MODEL_PACKAGE_NAME, c.bytes);
        LogCapture log;
        Loaded r = loadPackage();
        EXPECT_EQ(r.completions, c.completions) << c.what;
        if (c.reason) {
            // Each failure is logged exactly once under the package name and once with its reason.
            // There is no completion and no model class.
            EXPECT_EQ(log.count("Model package 2_Model.zip: "), 1) << c.what;
            EXPECT_EQ(log.count(c.reason), 1) << c.what;
            EXPECT_EQ(r.file->getClassByName("ModelView"), nullptr) << c.what;
        } else {
            // The load that succeeds logs nothing at all about the model package.
            EXPECT_EQ(log.count("Model package"), 0) << c.what;
            EXPECT_TRUE(r.file->getClassByName("ModelView")) << c.what;
        }
    }
}

TEST(LibraryLoaders, OneInterfaceForBothKinds) {
    AppFolder app;
    app.write(MODEL_PACKAGE_NAME, packModelPackage(modelLibraryBytes("il_"))->bytes());
    app.write("0_UI.swf", rt::lib::write(marbek::testing::uiLibrary("il_")));
    // The name picks the loader kind: the model library name gives a JEncryptFile and a .swf name
    // gives a File, as the casts check.
    auto model = makeLibraryLoader(MODEL_LIBRARY_NAME);
    auto ui = makeLibraryLoader("0_UI.swf");
    ASSERT_TRUE(std::dynamic_pointer_cast<JEncryptFile>(model));
    ASSERT_TRUE(std::dynamic_pointer_cast<File>(ui));
    int completions = 0;
    for (const auto& l : {model, ui}) {
        // Only the completion callback is set; the other two are nullptr.
        l->setCallbacks(rt::fn([&] { ++completions; }), nullptr, nullptr);
        l->load(l == model ? MODEL_LIBRARY_NAME : "0_UI.swf");
    }
    pumpFrames(20);
    EXPECT_EQ(completions, 2);
    // Unlike the model loader, which answers any name, the UI loader throws rt::Error for a name
    // it does not define.
    EXPECT_TRUE(model->classByName("ModelView").as<rt::MovieClip>());
    auto panel = ui->classByName("il_Panel").as<rt::Class>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->construct().as<rt::Sprite>());
    EXPECT_THROW(ui->classByName("il_Missing"), rt::Error);
}
