/*
 * Tests File, which loads a library or picture from a URL, retries failed attempts with
 * cache-busting query strings, and reports through its onError, onComplete and onProgress
 * callbacks; they also test the class-wide loadList, which loads several URLs one after another.
 * Attempts collects each attempt's URL from the loader's "open" events and counts the final
 * callbacks. VersionHook and RandomValues set class-wide state (File::onVersion and the random
 * source) for one scope and reset it in their destructors, so they must be made before load. Time
 * moves only through rt::Loop's pump and advance, which makes retry delays and callback order
 * deterministic.
 */
#include <gtest/gtest.h>

#include "framework/loading/File.h"
#include "support/TestLibraries.h"
#include "rt/core/Errors.h"
#include "rt/system/Loop.h"
#include "rt/system/Math.h"
#include "rt/system/ProgressEvent.h"
#include "support/AppFolder.h"
#include "support/Pump.h"

using marbek::File;
using marbek::testing::AppFolder;
using marbek::testing::pumpFrames;
using marbek::testing::pumpUntil;

namespace {

// Records the URL of every attempt (each attempt opens before it fails).
struct Attempts {
    // One entry per attempt, in the order the attempts opened, so the retry URLs can be compared
    // as a whole.
    std::vector<std::string> urls;
    int errors = 0;
    int completes = 0;

    // Called before load, so the first attempt's open event is caught too; it replaces any onError
    // or onComplete callback already set on the file.
    void watch(const std::shared_ptr<File>& f) {
        auto info = f->loader()->contentLoaderInfo();
        // Held weakly: a listener that holds its own dispatcher is never freed.
        std::weak_ptr<rt::LoaderInfo> weak = info;
        // Captures this, so the Attempts must outlive every event the file fires while the test
        // runs.
        info->addEventListener("open", rt::fn([this, weak] {
            if (auto i = weak.lock()) urls.push_back(i->url);
        }));
        f->onError = rt::fn([this] { ++errors; });
        f->onComplete = rt::fn([this] { ++completes; });
    }
};

// A null hook, as in the plain cases, leaves onVersion empty; the destructor clears it rather than
// restoring an earlier hook.
struct VersionHook {
    explicit VersionHook(std::function<std::string(const std::string&)> hook) { File::onVersion = std::move(hook); }
    ~VersionHook() { File::onVersion = nullptr; }
};

// The scripted values are handed out in order; here only the last retry's cache buster draws one.
struct RandomValues {
    explicit RandomValues(std::vector<double> v) { old = rt::setRandomSource(rt::scriptedRandom(std::move(v))); }
    ~RandomValues() { rt::setRandomSource(old); }
    rt::RandomSource old;
};

void writeLibrary(const AppFolder& app, const std::string& name, const rt::lib::Library& lib) {
    app.write(name, rt::lib::write(lib));
}

}  // namespace

// Four attempts per load: the bare URL, then "?r=1" and "?r=2", then a buster taken from the
// random value; only after the last attempt does the single error fire.
TEST(LibraryFile, RetriesWithCacheBustersThenFailsOnce) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> hook;
        double random;
        std::vector<std::string> urls;
    };
    const std::string u = "libs/missing.mbkl";
    // The last buster is the random value times 100 as a whole number: 0.42 gives 42 and 0.99
    // gives 99, while 0.001 and 0.0 give 0, which means no buster at all. A version from the hook
    // becomes "?v=7" and the busters follow "&"; an empty version acts like no hook.
    const Case cases[] = {
        {"plain", nullptr, 0.42, {u, u + "?r=1", u + "?r=2", u + "?r=42"}},
        {"random 0", nullptr, 0.001, {u, u + "?r=1", u + "?r=2", u}},
        {"versioned", [](const std::string&) { return std::string("7"); }, 0.99,
         {u + "?v=7", u + "?v=7&1", u + "?v=7&2", u + "?v=7&99"}},
        {"versioned, random 0", [](const std::string&) { return std::string("7"); }, 0.0,
         {u + "?v=7", u + "?v=7&1", u + "?v=7&2", u + "?v=7"}},
        {"empty version", [](const std::string&) { return std::string(); }, 0.5,
         {u, u + "?r=1", u + "?r=2", u + "?r=50"}},
    };
    for (const auto& c : cases) {
        AppFolder app;
        VersionHook hook(c.hook);
        RandomValues random({c.random});
        auto f = File::make();
        Attempts a;
        a.watch(f);
        f->load(u);
        // Load puts the file in the class-wide set, which is what keeps it alive after reset
        // below.
        EXPECT_EQ(File::loadingCount(), 1u);
        std::weak_ptr<File> weak = f;
        f.reset();  // the class-wide set keeps a loading file alive
        // 1000 ms is enough for all three retries to run out.
        rt::Loop::instance().advance(1000);
        EXPECT_EQ(a.urls, c.urls) << c.what;
        EXPECT_EQ(a.errors, 1) << c.what;
        EXPECT_EQ(a.completes, 0) << c.what;
        // The single failure removes the file from the set; the second advance shows that no
        // further attempt starts and that nothing else still holds the file.
        EXPECT_EQ(File::loadingCount(), 0u) << c.what;
        rt::Loop::instance().advance(1000);
        EXPECT_EQ(a.urls.size(), 4u) << c.what;
        EXPECT_TRUE(weak.expired()) << c.what;
    }
}

// A local file that was read and refused cannot heal before a retry: it is
// read once and fails at once, saying so; a missing one is tried four times.
TEST(LibraryFile, ALocalFileRefusedAsDamagedIsReadOnce) {
    auto corrupt = rt::lib::write(marbek::testing::uiLibrary("dm_"));
    corrupt[12] ^= 1;  // the checksum
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: no file
        size_t attempts;
        bool damaged;
    };
    // Damaged bytes fail on the first read with no retry; only a missing file uses all four
    // attempts.
    const Case cases[] = {
        {"checksum mismatch", corrupt, 1, true},
        {"neither library nor picture", {'n', 'o', 't', 'e', 's'}, 1, true},
        {"missing", {}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFolder app;
        if (!c.bytes.empty()) app.write("libs/ui.mbkl", c.bytes);
        auto f = File::make();
        Attempts a;
        a.watch(f);
        f->load("libs/ui.mbkl");
        rt::Loop::instance().advance(150);  // a damaged file has failed; a missing one is being retried
        EXPECT_EQ(a.errors, c.damaged ? 1 : 0);
        rt::Loop::instance().advance(1000);
        EXPECT_EQ(a.urls.size(), c.attempts);
        EXPECT_EQ(a.errors, 1);
        EXPECT_EQ(a.completes, 0);
        // The flag tells a refused file from a missing one, since both end in exactly one error.
        EXPECT_EQ(f->refusedAsDamaged(), c.damaged);
    }
}

TEST(LibraryFile, LoadsALibraryByUrlAfterARetryAndFindsItsSymbols) {
    AppFolder app;
    auto f = File::make();
    Attempts a;
    a.watch(f);
    f->load("libs/ui.mbkl");
    // The first attempt fails; the file is there before the retry.
    pumpFrames(3);
    ASSERT_EQ(a.urls, (std::vector<std::string>{"libs/ui.mbkl"}));
    writeLibrary(app, "libs/ui.mbkl", marbek::testing::uiLibrary("lf_"));
    rt::Loop::instance().advance(500);
    EXPECT_EQ(a.urls, (std::vector<std::string>{"libs/ui.mbkl", "libs/ui.mbkl?r=1"}));
    ASSERT_EQ(a.completes, 1);
    EXPECT_EQ(a.errors, 0);
    // Four attempts means three retries; one was used, so 2 remain.
    EXPECT_EQ(f->retriesLeft(), 2);
    EXPECT_EQ(File::loadingCount(), 0u);

    auto panel = f->getClassByName("lf_Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(f->getClassObject("lf_Panel").as<rt::Sprite>());
    EXPECT_TRUE(f->getUIClassByName("lf_Icon"));
    // The library's classes are placed in the current application domain.
    EXPECT_EQ(f->applicationDomain(), rt::ApplicationDomain::currentDomain());
    ASSERT_TRUE(f->bytes());
    EXPECT_GT(f->bytes()->length(), 0u);
    // A library load leaves no bitmap; bytes is set instead.
    EXPECT_EQ(f->bitmap(), nullptr);

    try {
        f->getClassByName("lf_Nothing");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // rfind with position 0 is a prefix test: the message begins with the name, then "not
        // found in", then the URL, then a newline.
        EXPECT_EQ(std::string(e.what()).rfind("lf_Nothing not found in libs/ui.mbkl\n", 0), 0u) << e.what();
    }
    // Unlike getClassByName, the UI lookup returns null instead of throwing.
    EXPECT_EQ(f->getUIClassByName("lf_Nothing"), nullptr);

    // Before anything has loaded, the lookup fails the same way.
    auto fresh = File::make();
    EXPECT_THROW(fresh->getClassByName("lf_Panel"), rt::Error);
    EXPECT_EQ(fresh->getUIClassByName("lf_Panel"), nullptr);
}

TEST(LibraryFile, LoadsAPictureAsABitmap) {
    AppFolder app;
    app.write("pics/campaign.png", rt::image::encodePng(rt::image::solid(6, 3, 0xFFFF0000)));
    auto f = File::make();
    Attempts a;
    a.watch(f);
    f->load("pics/campaign.png");
    // pumpUntil runs frames until the file completes and fails if it never does.
    ASSERT_TRUE(pumpUntil([&] { return a.completes > 0; }));
    ASSERT_TRUE(f->bitmap());
    EXPECT_EQ(f->bitmap()->bitmapData()->width(), 6);
}

TEST(LibraryFile, ProgressSpeedTexts) {
    AppFolder app;
    auto f = File::make();
    std::vector<std::string> texts;
    std::vector<double> totals;
    // A three-parameter callback gets the total, the loaded byte count and the speed text.
    f->onProgress = rt::fn([&](double total, double loaded, std::string speed) {
        totals.push_back(total);
        texts.push_back(speed);
    });
    f->load("libs/none.mbkl");
    auto info = f->loader()->contentLoaderInfo();
    // Progress events are fired by hand on the loader info with a total of 9000, so the missing
    // file never disturbs the counts.
    auto progress = [&](double loaded) {
        info->dispatchEvent(std::make_shared<rt::ProgressEvent>("progress", false, false, loaded, 9000));
    };
    progress(0);     // nothing new yet
    progress(1536);  // 1536 new bytes
    progress(1536);  // nothing new: the last speed stays
    progress(1636);  // 100 new bytes
    progress(4096);  // 2460 new bytes: 2 KB and 412 bytes
    // The speed counts the new bytes since the last event, divided by 1024 and cut to one decimal:
    // 1536 gives 1.5, 100 gives about 0.098, shown as "0", and 2460 gives about 2.40, shown as
    // "2.4".
    EXPECT_EQ(texts, (std::vector<std::string>{"NaNkb/s", "1.5kb/s", "1.5kb/s", "0kb/s", "2.4kb/s"}));
    EXPECT_EQ(totals.front(), 9000);

    // A two-parameter callback gets the byte counts only.
    std::vector<std::pair<double, double>> pairs;
    int argCount = -1;
    // A callback taking Args declares no count and receives two arguments.
    f->onProgress = rt::fn([&](const rt::Args& args) { argCount = int(args.size()); });
    progress(5000);
    EXPECT_EQ(argCount, 2);
    f->onProgress = rt::fn([&](double total, double loaded) { pairs.emplace_back(total, loaded); });
    progress(6000);
    EXPECT_EQ(pairs, (std::vector<std::pair<double, double>>{{9000, 6000}}));
}

TEST(LibraryFile, ListsLoadOneAfterAnother) {
    AppFolder app;
    writeLibrary(app, "a.mbkl", marbek::testing::uiLibrary("la_"));
    writeLibrary(app, "b.mbkl", marbek::testing::uiLibrary("lb_"));
    writeLibrary(app, "c.mbkl", marbek::testing::uiLibrary("lc_"));

    struct Case {
        const char* what;
        std::vector<std::string> urls;
        std::vector<std::string> log;
        bool oneFrame;  // local files at hand: the whole list loads in the first frame
    };
    const Case cases[] = {
        {"all there", {"a.mbkl", "b.mbkl", "c.mbkl"}, {"one:0", "one:1", "complete:3"}, true},
        {"second fails", {"a.mbkl", "missing.mbkl", "c.mbkl"}, {"one:0", "error:1"}, false},  // retries wait 100 ms
        {"single", {"a.mbkl"}, {"complete:1"}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        std::vector<std::string> loadedUrls;
        // A positive id comes back at once, and no callback runs inside the call.
        const int id = File::loadList(
            c.urls,
            rt::fn([&](std::shared_ptr<rt::Array> files) {
                log.push_back("complete:" + std::to_string(files->length()));
                for (size_t i = 0; i < files->length(); ++i) {
                    auto f = files->getIndex(i).as<File>();
                    loadedUrls.push_back(f ? f->loader()->contentLoaderInfo()->url : "?");
                }
            }),
            nullptr, rt::fn([&](int i) { log.push_back("one:" + std::to_string(i)); }),
            rt::fn([&](int i) { log.push_back("error:" + std::to_string(i)); }));
        EXPECT_GT(id, 0);
        EXPECT_TRUE(log.empty()) << c.what << ": nothing inside the call";
        // With local files, a single pump is enough to finish the whole list.
        rt::Loop::instance().pump();
        if (c.oneFrame) EXPECT_EQ(log, c.log) << c.what << ", in one frame";
        rt::Loop::instance().advance(2000);
        EXPECT_EQ(log, c.log) << c.what;
        // An error ends the list, so only completed lists are checked against their URLs.
        if (c.log.back().rfind("complete", 0) == 0) {
            EXPECT_EQ(loadedUrls, c.urls) << c.what;
        }
    }
}

TEST(LibraryFile, StoppingAListSilencesIt) {
    AppFolder app;
    writeLibrary(app, "a.mbkl", marbek::testing::uiLibrary("sa_"));
    writeLibrary(app, "b.mbkl", marbek::testing::uiLibrary("sb_"));
    std::vector<std::string> log;
    const int id = File::loadList(
        std::vector<std::string>{"a.mbkl", "b.mbkl"}, rt::fn([&] { log.push_back("complete"); }),
        rt::fn([&](int i, int p) { log.push_back("progress:" + std::to_string(i)); }),
        rt::fn([&](int i) { log.push_back("one:" + std::to_string(i)); }),
        rt::fn([&](int i) { log.push_back("error:" + std::to_string(i)); }));
    // Stopped at once: the item already in flight keeps reporting progress, but no one, error or
    // complete callback follows.
    File::stopLoadList(id);
    File::stopLoadList(0);  // no list has id 0: nothing happens
    rt::Loop::instance().advance(2000);
    // The item in flight still reports progress; nothing follows its completion.
    ASSERT_FALSE(log.empty());
    for (const auto& l : log) EXPECT_EQ(l, "progress:0");
    // Stopping also takes the list's files out of the class-wide set.
    EXPECT_EQ(File::loadingCount(), 0u);
}

TEST(LibraryFile, ListProgressByDeclaredParameters) {
    AppFolder app;
    writeLibrary(app, "p.mbkl", marbek::testing::uiLibrary("lp_"));
    std::vector<std::string> four, three, two;
    auto run = [](rt::FunctionPtr onProgress) {
        File::loadList(std::vector<std::string>{"p.mbkl", "p.mbkl"}, rt::fn([] {}), std::move(onProgress));
        rt::Loop::instance().advance(500);
    };
    // Four parameters get the item count, index, percent and speed; three drop the count; other
    // callbacks get two arguments.
    run(rt::fn([&](int count, int index, int percent, std::string speed) {
        four.push_back(std::to_string(count) + "/" + std::to_string(index) + "/" + std::to_string(percent) + "/" +
                       speed);
    }));
    run(rt::fn([&](int index, int percent, std::string speed) {
        three.push_back(std::to_string(index) + "/" + std::to_string(percent) + "/" + speed.substr(speed.size() - 4));
    }));
    run(rt::fn([&](const rt::Args& args) { two.push_back(std::to_string(args.size())); }));
    ASSERT_FALSE(four.empty());
    // The last report of two items is index 1 at 100 percent.
    EXPECT_EQ(four.back().rfind("2/1/100/", 0), 0u) << four.back();
    EXPECT_EQ(three.back(), "1/100/kb/s");
    EXPECT_EQ(two.back(), "2");

    // Percent: 0 while the total is unknown, never above 100.
    const struct {
        double loaded, total;
        int percent;
    } cases[] = {{0, 0, 0}, {500, 0, 0}, {0, 100, 0}, {50, 100, 50}, {99.9, 100, 99}, {100, 100, 100}, {150, 100, 100}};
    for (const auto& c : cases) EXPECT_EQ(File::listPercent(c.loaded, c.total), c.percent) << c.loaded << "/" << c.total;
}

TEST(LibraryFile, AFinishedListLetsItsFilesGo) {
    AppFolder app;
    writeLibrary(app, "g1.mbkl", marbek::testing::uiLibrary("lg1_"));
    writeLibrary(app, "g2.mbkl", marbek::testing::uiLibrary("lg2_"));
    struct Case {
        const char* what;
        std::vector<std::string> urls;
        bool stop;
        int ends;
    };
    const Case cases[] = {
        {"completed", {"g1.mbkl", "g2.mbkl"}, false, 1},
        {"second fails", {"g1.mbkl", "missing.mbkl"}, false, 1},
        {"stopped", {"g1.mbkl", "g2.mbkl"}, true, 0},
    };
    for (const auto& c : cases) {
        // Nobody keeps the result array: once the list has ended, its Files
        // and the callbacks they hold must be released.
        std::vector<std::weak_ptr<File>> files;
        int ends = 0;
        auto onComplete = rt::fn([&](std::shared_ptr<rt::Array> list) {
            for (size_t i = 0; i < list->length(); ++i) files.push_back(list->getIndex(i).as<File>());
            ++ends;
        });
        std::weak_ptr<rt::Function> weakComplete = onComplete;
        // onComplete is moved in and only a weak reference is kept here, so the expiry check below
        // shows that the list let the callback go; ends counts both completion and error.
        const int id = File::loadList(c.urls, std::move(onComplete), nullptr, nullptr, rt::fn([&](int) { ++ends; }));
        // A stopped list ends with neither callback, so it expects 0 ends.
        if (c.stop) File::stopLoadList(id);
        rt::Loop::instance().advance(2000);
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(File::loadingCount(), 0u) << c.what;
        EXPECT_TRUE(weakComplete.expired()) << c.what;
        for (const auto& f : files) EXPECT_TRUE(f.expired()) << c.what;
    }
}
