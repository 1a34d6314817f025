// The real program ended again and again while its background work is at its
// heaviest: the campaign list, just under the 1 MiB a remote text may have,
// is parsed on the worker, and the wall's 2048 px pictures are heavy: one
// just under the picture limit (slow to fetch and decode), one over it
// (refused, so that its retries wait on timers). Each
// batch quits three headless runs (the virtual clock: cheap) and closes
// three windows (SDL's dummy video driver, the real clock) at moments spread
// over the first seconds of play, the six side by side; the batches are test
// cases of their own, so CTest runs them side by side too. Every run exits
// 0 by itself, writes no sanitizer report (on standard error or, under the
// sanitizer builds, in its report files) and leaves a save that decodes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/ExitReports.h"
#include "support/RemoteServerProcess.h"
#include "support/TempDir.h"

namespace {

using marbek::testing::EndToEnd;
using marbek::testing::ExitReports;
using marbek::testing::RemoteServerProcess;
using marbek::testing::TempDir;
namespace fs = std::filesystem;
using marbek::testing::RunResult;

constexpr int kBatches = 10;
constexpr int kRunsOfEachKind = 3;
constexpr int kBatchesPerListRun = 5;
constexpr int kPicture = 2048;
// The wall's pictures: kPicture px square, either just under the 4 MiB a
// remote picture may have (slow to fetch, 16 MiB to decode on the worker) or
// over it (refused after its transfer, so that its retries wait on timers).
constexpr size_t kNoisyRowsUnderTheLimit = 600;

void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBig32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// An RGB PNG whose first `noisyRows` rows are noise (which does not pack)
// and the rest grey.
std::string picture(size_t noisyRows) {
    std::mt19937 noise(7);
    std::string rows;
    rows.reserve(size_t(kPicture) * (kPicture * 3 + 1));
    for (size_t y = 0; y < size_t(kPicture); ++y) {
        rows += '\0';
        for (int x = 0; x < kPicture * 3; ++x) rows += char(y < noisyRows ? noise() & 0xFF : 0x80);
    }
    uLongf size = compressBound(uLong(rows.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 1);
    packed.resize(size);
    std::string header;
    putBig32(header, kPicture);
    putBig32(header, kPicture);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

// Campaigns until the list, once the server writes its address (at most
// "http://127.0.0.1:65535") for {BASE}, is just under 1 MiB.
std::string longCampaignList() {
    const size_t growth = std::string("http://127.0.0.1:65535").size() - std::string("{BASE}").size();
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<campaigns>\n";
    const std::string end = "</campaigns>\n";
    size_t bases = 0;
    for (int id = 0;; ++id) {
        const std::string n = std::to_string(id);
        const bool banner = id == 0;
        const std::string campaign = "  <campaign>\n    <id>" + n + "</id>\n    <name>campaign " + n +
                                     "</name>\n    <title>campaign " + n + "</title>\n    <imageUrl>{BASE}" +
                                     "/mob/img/wall" + std::to_string(id % 2) + ".png</imageUrl>\n" +
                                     "    <touchUrl>http://example.invalid/game" + n + "</touchUrl>\n" +
                                     "    <width>" + (banner ? "640" : "600") + "</width>\n    <height>" +
                                     (banner ? "100" : "120") + "</height>\n    <fullView>0</fullView>\n" +
                                     "  </campaign>\n";
        if (list.size() + campaign.size() + end.size() + (bases + 1) * growth >= (1u << 20) - 256) break;
        list += campaign;
        ++bases;
    }
    return list + end;
}

// The fixtures of the remote files, with the campaign list and the wall's
// pictures replaced as above, served by the project's loopback server.
class WallFixtures {
public:
    WallFixtures() {
        for (const auto& e : fs::recursive_directory_iterator(MARBEK_REMOTE_FIXTURES)) {
            const fs::path to = fs::path(root_.path()) / fs::relative(e.path(), MARBEK_REMOTE_FIXTURES);
            if (e.is_directory()) fs::create_directories(to);
            else fs::copy_file(e.path(), to);
        }
        list_ = longCampaignList();
        root_.write("mob/xml/campaign/android/campaign.xml", list_);
        root_.write("mob/img/wall0.png", picture(kNoisyRowsUnderTheLimit));
        root_.write("mob/img/wall1.png", picture(kPicture));
    }
    const std::string& root() const { return root_.path(); }
    const std::string& list() const { return list_; }
    size_t pictureBytes(int n) const { return fs::file_size(fs::path(root_.path()) / "mob/img" / ("wall" + std::to_string(n) + ".png")); }

private:
    TempDir root_{"marbek-slow-wall"};
    std::string list_;
};

// On the android profile (a 720 x 1280 screen): once the ad configuration
// is in, the start interstitial closed, start pressed a second later (the
// campaign list is fetched and parsed, which takes seconds of real time;
// then the wall opens and asks for its pictures). The run ends `afterMs`
// later with `last` ("quit" or "close"); with `afterTheList`, a headless run
// first holds until the list is in and the wall's first asks for its
// pictures are answered, so that its end meets their decodes and retries.
// Every hold for the network has a limit only a server that never answers
// reaches: on a loaded machine the start-up's answers alone can outlast the
// default 15 s.
std::string scriptEnding(int afterMs, const std::string& last, bool afterTheList) {
    return std::string("wait net 120000\nwait 4000\ntap 656 62\nwait 1000\ntap 360 1150\n") +
           (afterTheList ? "wait net 120000\nwait 1000\nwait net 120000\n" : "") + "wait " + std::to_string(afterMs) +
           "\n" + last + "\n";
}

struct Ending {
    std::string what;
    RunResult run;
    std::string report;
};

class ExitRepeat : public ::testing::TestWithParam<int> {};

TEST_P(ExitRepeat, QuitsAndWindowClosesWhileTheListParsesAndPicturesWaitEndCleanly) {
    WallFixtures fixtures;
    ASSERT_GT(fixtures.list().size(), 960000u) << "just under 1 MiB once the address is written in";
    ASSERT_LT(fixtures.pictureBytes(0), 4u << 20);
    ASSERT_GT(fixtures.pictureBytes(0), 3u << 20);
    ASSERT_GT(fixtures.pictureBytes(1), 4u << 20);
    RemoteServerProcess server(fixtures.root(), 20000);
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    const int batch = GetParam();
    std::vector<std::future<Ending>> endings;
    for (int i = 0; i < kRunsOfEachKind; ++i) {
        // Moments spread over the batches: within 2.5 s of the start (the
        // list still parsing), or within 0.3 s of the list (the pictures).
        const int slot = batch * kRunsOfEachKind + i, slots = kBatches * kRunsOfEachKind;
        const int duringParse = 100 + slot * 2400 / slots, afterList = slot * 300 / slots;
        struct Run {
            bool close, afterTheList;
            int ms;
        };
        // The window's clock is real: its closes meet the parse. Parsing
        // the whole list costs seconds: every fifth batch waits for it once.
        const bool afterTheList = i == 0 && batch % kBatchesPerListRun == 0;
        const Run runs[] = {{false, afterTheList, afterTheList ? afterList : duringParse}, {true, false, duringParse}};
        for (const Run& r : runs) {
            endings.push_back(std::async(std::launch::async, [&server, r] {
                Ending e;
                e.what = std::string(r.close ? "window closed " : "quit ") + std::to_string(r.ms) + " ms after " +
                         (r.afterTheList ? "the list came" : "the start");
                EndToEnd game;
                ExitReports reports;
                const std::vector<std::string> args{"--remote", server.base(), "--device", "android", "--no-browser"};
                if (r.close)
                    e.run = game.runInWindow(reports.launcher({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}),
                                             scriptEnding(r.ms, "close", false), args);
                else
                    e.run = game.runUnder(reports.launcher(), scriptEnding(r.ms, "quit", r.afterTheList), args);
                e.report = reports.found(e.run.err);
                return e;
            }));
        }
    }
    for (auto& f : endings) {
        const Ending e = f.get();
        SCOPED_TRACE(e.what);
        EXPECT_EQ(e.run.exitCode, 0) << e.run.err;
        EXPECT_EQ(e.report, "") << e.run.err;
        EXPECT_EQ(e.run.saveError, "");
    }
    // The runs met what they were meant to meet: the list, and both pictures
    // where a run waited for them.
    if (batch % kBatchesPerListRun != 0) return;
    const std::string log = server.drainLog();
    for (const char* path : {"/mob/xml/campaign/android/campaign.xml", "/mob/img/wall0.png", "/mob/img/wall1.png"})
        EXPECT_NE(log.find(path), std::string::npos) << path << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Batches, ExitRepeat, ::testing::Range(0, kBatches));

}  // namespace
