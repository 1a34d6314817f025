// The save as the real program leaves it on disk: written while the game
// plays on, whole after a quit or a kill, no temporary left behind by a
// killed write, and a game that plays on when the disk refuses its save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "rt/files/ByteArray.h"
#include "support/EndToEnd.h"

using marbek::testing::EndToEnd;
using marbek::testing::RunResult;

namespace fs = std::filesystem;

namespace {

// A new player (500 coins and the day's login bonus of 100) opens the shop's
// dresses, turns to page 2 and buys 3013 for 500 coins.
const std::string kToThePurchase =
    "wait 6000\n"
    "tap 320 1020\n"              // start the game
    "wait 3000\n"
    "tap 320 640\n"               // the login bonus alert's button
    "wait 500\n"
    "tap 68 880\n"                // the shop
    "wait 2000\n"
    "tap 395 150\n"               // dresses
    "wait 2500\n"
    "drag 500 860 200 860 300\n"  // page 2
    "wait 2500\n"
    "tap 95 150\n"                // 3013
    "wait 800\n"
    "tap 200 562\n";              // yes

constexpr int kBought = 3013;
constexpr int kMoneyLeft = 500 + 100 - 500;

bool holdsPurchase(const rt::Value& save) {
    const rt::Value bag = save.get("LOCAL_DATA_BAG");
    auto list = bag.get("list").asArray();
    if (!list || bag.get("money").toInt32() != kMoneyLeft) return false;
    for (const auto& v : list->toVector())
        if (v.toInt32() == kBought) return true;
    return false;
}

// The save on disk decoded; undefined while there is none or it does not decode.
rt::Value saveOnDisk(const std::string& storage) {
    try {
        const std::string bytes = marbek::testing::readText(storage + "/save4.txt");
        if (bytes.empty()) return rt::Value();
        rt::ByteArray b(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return b.readObject();
    } catch (const std::exception&) {
        return rt::Value();
    }
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(SaveRun, APurchaseIsOnDiskWholeAfterAQuitAtOnce) {
    EndToEnd game;
    const RunResult run = game.run(kToThePurchase + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.saveError, "");
    EXPECT_TRUE(holdsPurchase(run.save)) << run.save.get("LOCAL_DATA_BAG").toString();
    for (const auto& n : namesIn(game.storage())) EXPECT_EQ(n.find(".tmp-"), std::string::npos) << n;
}

// Killed a second of play after the purchase, with no chance to save at
// exit: the purchase is already on disk, and the next start plays from it.
TEST(SaveRun, APurchaseIsOnDiskWholeAfterAKillASecondLater) {
    EndToEnd game;
    const std::string storage = game.storage();
    const RunResult killed = game.runUntilKilled(
        kToThePurchase + "wait 1000\nshot later.png\nwait 3600000\n", [&](const std::string& work) {
            return fs::exists(work + "/later.png") && holdsPurchase(saveOnDisk(storage));
        });
    ASSERT_TRUE(killed.errHas("killed as the test asked")) << killed.err;
    ASSERT_EQ(killed.saveError, "");
    EXPECT_TRUE(holdsPurchase(killed.save)) << killed.save.get("LOCAL_DATA_BAG").toString();

    const RunResult next = game.run("wait 6000\ntap 320 1020\nwait 3000\nquit\n");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(holdsPurchase(next.save)) << next.save.get("LOCAL_DATA_BAG").toString();
    EXPECT_FALSE(next.errHas("damaged")) << next.err;
}

// What writers killed mid-write leave (a temporary nobody holds) is gone
// after the next start, for every file the program writes atomically; other
// names are left alone.
TEST(SaveRun, TemporariesOfKilledWritesAreGoneAfterAStart) {
    EndToEnd game;
    const std::vector<std::string> killed = {"notifications.json.tmp-4194000-0", "notifications.json.tmp-4194001-3",
                                             "save4.txt.tmp-4194002-1", "keychain.json.tmp-4194003-0"};
    const std::vector<std::string> strangers = {"notes.txt", "save4.txt.tmp-old"};
    for (const auto& n : killed) std::ofstream(game.storage() + "/" + n) << "{\"notifications\": [";
    for (const auto& n : strangers) std::ofstream(game.storage() + "/" + n) << "mine";

    const RunResult run = game.run("wait 500\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.errHas("Removed 4 temporary file(s) of interrupted writes")) << run.err;
    const auto names = namesIn(game.storage());
    for (const auto& n : killed) EXPECT_EQ(std::find(names.begin(), names.end(), n), names.end()) << n;
    for (const auto& n : strangers) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

// A first start whose storage folder refuses every write tells the player
// once, with the game's own alert, that the progress is not saved yet; closed,
// the start screen is there and the game plays as one that can write; each
// file that cannot be saved is named once.
TEST(SaveRun, AFirstStartOnAReadOnlyStorageFolderSaysSoOnceAndPlays) {
    const std::string play =
        "shot start.png\n"
        "tap 320 1020\n"
        "wait 3000\n"
        "tap 320 640\n"
        "wait 500\n"
        "shot main.png\n"
        "quit\n";
    EndToEnd writable;
    const RunResult normal = writable.run("wait 6000\nshot alert.png\nwait 500\n" + play);
    ASSERT_EQ(normal.exitCode, 0) << normal.err;
    ASSERT_TRUE(normal.missingShots.empty()) << normal.missingShots.front();

    EndToEnd readOnly;
    ASSERT_EQ(::chmod(readOnly.storage().c_str(), 0555), 0);
    // A superuser writes anywhere; without the right to pass over file
    // permissions it meets the folder's as anyone would.
    std::vector<std::string> launcher;
    if (::geteuid() == 0) launcher = {"setpriv", "--bounding-set=-dac_override,-dac_read_search", "--inh-caps=-all"};
    // The alert's one button, then the same play.
    const RunResult run = readOnly.runUnder(launcher, "wait 6000\nshot alert.png\ntap 320 656\nwait 500\n" + play);
    ::chmod(readOnly.storage().c_str(), 0755);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.missingShots.empty()) << run.missingShots.front() << "\n" << run.err;
    EXPECT_TRUE(namesIn(readOnly.storage()).empty()) << "the folder was writable after all";
    EXPECT_FALSE(run.errHas("Error in listener")) << run.err;
    EXPECT_GT(run.shot("alert.png").countChanged(normal.shot("alert.png"), 24), 20000u) << "no alert";
    for (const char* shot : {"start.png", "main.png"})
        EXPECT_LT(run.shot(shot).countChanged(normal.shot(shot), 24), 2000u) << shot;
    EXPECT_GT(run.shot("main.png").countChanged(run.shot("start.png"), 24), 50000u) << "the game went on";
    size_t named = 0;
    for (size_t at = run.err.find("save4.txt\" stays whole"); at != std::string::npos;
         at = run.err.find("save4.txt\" stays whole", at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << run.err;
}
