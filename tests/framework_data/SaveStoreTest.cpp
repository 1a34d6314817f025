// The save store: the file "save4.txt" in the storage folder, read once when
// the store is made, rewritten whole (and atomically, by the runtime's
// writer) after every pushData.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/system/JConfig.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"
#include "rt/core/Errors.h"
#include "rt/core/GraphRelease.h"
#include "rt/files/AtomicWriter.h"
#include "rt/system/Date.h"
#include "framework_data/DataFixture.h"
#include "framework_data/PlayedGame.h"

using namespace marbek;
using namespace marbek::testing;
using rt::Array;
using rt::Object;
using rt::Value;

namespace {

const std::string BAG = JLocalDatas::LOCAL_DATA_BAG;
const std::string LOGIN = JLocalDatas::LOCAL_DATA_LOGIN;

std::vector<std::string> sortedKeys(const Value& v) {
    auto keys = v.object()->keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string joinedIds(const Value& list) {
    auto a = list.asArray();
    return a ? a->join(",") : "<not an array>";
}

std::vector<uint8_t> emptySave() { return amf(Value(Object::make())); }

// Writes a played game and gives the file's bytes.
std::vector<uint8_t> playAGame() {
    GameStart run;
    auto store = run.store();
    for (const auto& w : playedGame()) store->pushData(w.key, w.value);
    return readBytes(JLocalControl::savePath());
}

using SaveStore = StorageTest;

}  // namespace

TEST_F(SaveStore, FirstRunCreatesTheFileHoldingAnEmptyObject) {
    ASSERT_FALSE(fs::exists(savePath()));
    GameStart run;
    auto store = run.store();
    EXPECT_EQ(JLocalControl::savePath(), savePath());
    EXPECT_EQ(readBytes(savePath()), emptySave());
    for (const auto& key : saveKeys()) EXPECT_TRUE(store->getData(key).isNull()) << key;
    EXPECT_EQ(run.store(), store) << "one store per run";
    EXPECT_EQ(folderNames(), std::vector<std::string>{"save4.txt"});
    EXPECT_TRUE(trace.lines().empty()) << "a first run is no damage";
}

TEST_F(SaveStore, FalseLikeValuesReadAsNullEverythingElseAsACopy) {
    struct Case {
        const char* what;
        Value value;
        bool readsAsNull;
    };
    const Case cases[] = {
        {"0", 0, true},
        {"0.0", 0.0, true},
        {"-0", -0.0, true},
        {"NaN", NAN, true},
        {"false", false, true},
        {"empty text", "", true},
        {"null", nullptr, true},
        {"undefined", Value(), true},
        {"1", 1, false},
        {"-1", -1, false},
        {"0.5", 0.5, false},
        {"true", true, false},
        {"the text 0", "0", false},
        {"the text false", "false", false},
        {"a space", " ", false},
        {"empty object", Value(Object::make()), false},
        {"empty array", Value(Array::make()), false},
        {"a date at 0", Value(rt::Date::make(0)), false},
    };
    GameStart first;
    auto store = first.store();
    for (size_t i = 0; i < std::size(cases); ++i) store->pushData("k" + std::to_string(i), cases[i].value);
    GameStart second;
    auto restarted = second.store();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        for (auto* s : {store.get(), restarted.get()}) {
            const Value got = s->getData("k" + std::to_string(i));
            const char* when = s == store.get() ? "in memory" : "after a restart";
            if (c.readsAsNull) {
                EXPECT_TRUE(got.isNull()) << c.what << " " << when << ": " << got.typeOf();
            } else {
                EXPECT_TRUE(sameValue(got, c.value)) << c.what << " " << when << ": " << got.typeOf() << " " << got;
            }
        }
    }
    EXPECT_TRUE(store->getData("never written").isNull());
}

TEST_F(SaveStore, ReadsAreCopiesWhileAPushedObjectStaysLive) {
    GameStart run;
    auto store = run.store();
    auto bag = Object::make({{"list", Value(Array::make({101, 102}))}, {"money", 100}});
    store->pushData(BAG, Value(bag));

    Value copy = store->getData(BAG);
    ASSERT_TRUE(copy.isObject());
    EXPECT_NE(copy.object().get(), bag.get());
    copy.set("money", 5);
    copy.get("list").asArray()->push(999);
    const Value again = store->getData(BAG);
    EXPECT_EQ(again.get("money").toInt32(), 100);
    EXPECT_EQ(again.get("list").asArray()->length(), 2u);
    EXPECT_NE(again.object().get(), copy.object().get()) << "every read is a new copy";

    // The store keeps the pushed object itself: a later change is seen at once
    // and reaches the file with the next pushData of any key.
    bag->set("money", 250);
    EXPECT_EQ(store->getData(BAG).get("money").toInt32(), 250);
    EXPECT_EQ(decodeFile(savePath()).get(BAG).get("money").toInt32(), 100);
    store->pushData(LOGIN, Value(Object::make({{"loginCount", 1}})));
    const Value file = decodeFile(savePath());
    EXPECT_EQ(file.get(BAG).get("money").toInt32(), 250);
    EXPECT_EQ(file.get(LOGIN).get("loginCount").toInt32(), 1);
}

TEST_F(SaveStore, APlayedGameReadsBackExactlyAfterARestart) {
    std::map<std::string, Value> latest;
    for (const auto& w : playedGame()) latest[w.key] = w.value;
    playAGame();

    GameStart again;
    auto store = again.store();
    EXPECT_EQ(sortedKeys(decodeFile(savePath())), [] {
        auto keys = saveKeys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }());
    for (const auto& key : saveKeys()) {
        ASSERT_TRUE(latest.count(key)) << key;
        EXPECT_TRUE(sameValue(store->getData(key), latest[key])) << key;
    }
    // The same in plain words, for the parts that are easiest to lose.
    EXPECT_EQ(joinedIds(store->getData(BAG).get("list")), "101,102,201,305,402");
    EXPECT_EQ(store->getData(BAG).get("money").toInt32(), 1350);
    auto worn = store->getData(JLocalDatas::LOCAL_DATA_PLAYER).asArray();
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->length(), 4u);
    EXPECT_TRUE(worn->isHole(0));
    EXPECT_EQ(worn->getIndex(3).toInt32(), 305);
    auto date = store->getData(LOGIN).get("date").as<rt::Date>();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->getTime(), 1.7e12);
    const Value tasks = store->getData(JLocalDatas::LOCAL_DATA_TASK);
    EXPECT_EQ(tasks.at(0).at(1).object().get(), tasks.at(1).at(1).object().get()) << "sharing kept in the copy";
    EXPECT_EQ(store->getData(JLocalDatas::LOCAL_DATA_FREECOINS).at(0).toNumber(), 1.7e12 + 600000.5);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(SaveStore, TheDesktopStartsEmptyAndKeepsTheFileUntilTheFirstWrite) {
    const auto played = playAGame();
    for (int phone : {JConfig::MANUFACTURER_IOS, JConfig::MANUFACTURER_ANDROID}) {
        JConfig::MANUFACTURER = phone;
        GameStart run;
        EXPECT_FALSE(run.store()->getData(BAG).isNull()) << "platform " << phone;
    }

    JConfig::MANUFACTURER = JConfig::MANUFACTURER_WINDOWS;
    GameStart desktop;
    auto store = desktop.store();
    for (const auto& key : saveKeys()) EXPECT_TRUE(store->getData(key).isNull()) << key;
    EXPECT_EQ(readBytes(savePath()), played) << "the file is untouched until a record is written";
    store->pushData(LOGIN, Value(Object::make({{"loginCount", 1}})));
    EXPECT_EQ(sortedKeys(decodeFile(savePath())), std::vector<std::string>{LOGIN});
    EXPECT_TRUE(keptCopies().empty());
}

// A save cut short (a crash of a writer that rewrote the file in place) is
// never silently lost: it is kept beside as a numbered copy, the player is
// told on standard error, and the game starts with an empty save.
TEST_F(SaveStore, ASaveCutShortAtAnyByteIsMovedAsideAndTheStoreStartsEmpty) {
    const auto full = playAGame();
    ASSERT_GT(full.size(), 100u);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        const std::vector<uint8_t> damaged(full.begin(), full.begin() + static_cast<long>(cut));
        writeBytes(savePath(), damaged);
        trace.clear();
        GameStart run;
        auto store = run.store();
        for (const auto& key : saveKeys()) EXPECT_TRUE(store->getData(key).isNull()) << key;
        ASSERT_FALSE(newestCopy().empty());
        EXPECT_EQ(readBytes(newestCopy()), damaged);
        EXPECT_EQ(readBytes(savePath()), emptySave());
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find(newestCopy()), std::string::npos) << trace.lines()[0];
        if (HasFailure()) break;  // one cut tells the story
    }
    // The store that started over saves again as usual.
    GameStart run;
    run.store()->pushData(BAG, Value(Object::make({{"money", 7}})));
    GameStart again;
    EXPECT_EQ(again.store()->getData(BAG).get("money").toInt32(), 7);
}

// A file that reads well but holds no object cannot carry the records: it is
// damage too, and the store must stay able to save.
TEST_F(SaveStore, ASaveHoldingNoObjectIsDamageToo) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reported;
    };
    const Case cases[] = {
        {"null", [](auto& p) { writeBytes(p, amf(Value::null())); }, "instead of an object"},
        {"undefined", [](auto& p) { writeBytes(p, amf(Value())); }, "instead of an object"},
        {"a number", [](auto& p) { writeBytes(p, amf(Value(7))); }, "instead of an object"},
        {"a text", [](auto& p) { writeBytes(p, amf(Value("save"))); }, "instead of an object"},
        {"an array", [](auto& p) { writeBytes(p, amf(Value(Array::make({1, 2})))); }, "class Array"},
        {"a date", [](auto& p) { writeBytes(p, amf(Value(rt::Date::make(5)))); }, "class Date"},
        {"not AMF at all", [](auto& p) { writeBytes(p, {0xFF, 0x00, 0x13}); }, "save4.txt"},
        {"a folder", [](auto& p) { fs::create_directory(p); }, "save4.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(savePath());
        c.make(savePath());
        trace.clear();
        GameStart run;
        auto store = run.store();
        EXPECT_EQ(keptCopies(), std::vector<std::string>{"save4.txt.bad.1"});
        EXPECT_EQ(readBytes(savePath()), emptySave());
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find(c.reported), std::string::npos) << trace.lines()[0];
        store->pushData(BAG, Value(Object::make({{"money", 3}})));
        GameStart again;
        EXPECT_EQ(again.store()->getData(BAG).get("money").toInt32(), 3);
        fs::remove_all(badPath());
    }
}

// Every damaged start keeps its own numbered copy and names it: an earlier
// copy, which may hold the player's real progress, is never replaced. Only
// beyond the newest KEPT_COPIES do the oldest make room, and that is named too.
TEST_F(SaveStore, EveryDamagedStartKeepsItsOwnNumberedCopy) {
    const int starts = JLocalControl::KEPT_COPIES + 2;
    std::vector<std::vector<uint8_t>> damaged;
    for (int i = 1; i <= starts; ++i) {
        SCOPED_TRACE("start " + std::to_string(i));
        damaged.push_back({0x0A, 0x0B, static_cast<uint8_t>(i)});
        writeBytes(savePath(), damaged.back());
        trace.clear();
        {
            GameStart run;
            run.store();
        }
        ASSERT_EQ(trace.lines().size(), 1u) << trace.text();
        const std::string& line = trace.lines()[0];
        EXPECT_NE(line.find("kept as \"" + badPath(i) + "\""), std::string::npos) << line;
        const int dropped = i - JLocalControl::KEPT_COPIES;
        if (dropped > 0) {
            EXPECT_NE(line.find("removed \"" + badPath(dropped) + "\""), std::string::npos) << line;
        } else {
            EXPECT_EQ(line.find("removed"), std::string::npos) << line;
        }
        if (i == 3) {
            EXPECT_EQ(keptCopies(), (std::vector<std::string>{"save4.txt.bad.1", "save4.txt.bad.2", "save4.txt.bad.3"}));
            for (int n = 1; n <= 3; ++n) EXPECT_EQ(readBytes(badPath(n)), damaged[n - 1]) << n;
        }
    }
    const auto copies = keptCopies();
    ASSERT_EQ(copies.size(), static_cast<size_t>(JLocalControl::KEPT_COPIES));
    for (int n = starts - JLocalControl::KEPT_COPIES + 1; n <= starts; ++n)
        EXPECT_EQ(readBytes(badPath(n)), damaged[n - 1]) << n;
    // A copy an older version left under its plain name is no numbered copy
    // and is never touched.
    writeBytes(dir + "/save4.txt.bad", {0x01});
    writeBytes(savePath(), {0x0A});
    { GameStart run; run.store(); }
    EXPECT_EQ(readBytes(dir + "/save4.txt.bad"), std::vector<uint8_t>{0x01});
    EXPECT_EQ(readBytes(badPath(starts + 1)), std::vector<uint8_t>{0x0A});
}

// A save that reads well but holds a record that refers to itself, which no
// game writes, is copied aside byte for byte before anything can replace the
// file; the store plays on with its other records.
TEST_F(SaveStore, ASaveWithARecordThatRefersToItselfIsCopiedAsideFirst) {
    struct Case {
        const char* what;
        std::function<Value()> looping;
    };
    const Case cases[] = {
        {"an object holding itself",
         [] {
             auto bag = Object::make({{"money", 777}});
             bag->set("me", Value(bag));
             return Value(bag);
         }},
        {"a list holding itself",
         [] {
             auto list = Array::make({1001, 1002, 1003});
             list->push(Value(list));
             return Value(Object::make({{"list", Value(list)}, {"money", 777}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : keptCopies()) fs::remove(dir + "/" + name);
        Value bag = c.looping();
        auto root = Object::make();
        root->set(BAG, bag);
        root->set(LOGIN, Value(Object::make({{"loginCount", 4}})));
        const auto original = amf(Value(root));
        writeBytes(savePath(), original);
        bag = Value();
        rt::releaseGraph(Value(std::move(root)));
        trace.clear();

        GameStart run;
        auto store = run.store();
        EXPECT_EQ(readBytes(badPath()), original) << "kept before anything is written";
        ASSERT_FALSE(trace.lines().empty());
        EXPECT_NE(trace.lines()[0].find(BAG), std::string::npos) << trace.lines()[0];
        EXPECT_NE(trace.lines()[0].find("kept as \"" + badPath() + "\""), std::string::npos) << trace.lines()[0];
        EXPECT_TRUE(store->getData(BAG).isNull());
        EXPECT_EQ(store->getData(LOGIN).get("loginCount"), Value(4)) << "the other records are kept";

        // The game starts its bag afresh and saves: the copy stays as it was.
        store->pushData(BAG, Value(Object::make({{"money", 600}})));
        EXPECT_EQ(decodeFile(savePath()).get(BAG).get("money"), Value(600));
        EXPECT_EQ(readBytes(badPath()), original);
        EXPECT_EQ(keptCopies().size(), 1u);
        EXPECT_EQ(decodeFile(savePath()).get(LOGIN).get("loginCount"), Value(4)) << "the other records are written";

        // The copy holds the looping record; the save no longer does, so the
        // next start reads it cleanly and keeps nothing aside again.
        trace.clear();
        GameStart again;
        again.store();
        EXPECT_EQ(keptCopies().size(), 1u);
        EXPECT_TRUE(trace.lines().empty()) << trace.lines()[0];
    }
}

// When the damaged save cannot be kept aside (the disk refuses the copy), it
// is left exactly as it is (no write may replace it) and the failure reaches
// the first user of the store.
TEST_F(SaveStore, ADamagedSaveThatCannotBeKeptAsideIsLeftAlone) {
    const std::vector<uint8_t> damaged = {0x0A, 0x0B, 0x01, 0x07};
    writeBytes(savePath(), damaged);
    rt::detail::setAtomicReplaceFaultHook([](const char* at) {
        if (std::string(at) == "written") throw rt::IOError("cannot write: No space left on device");
    });
    GameStart run;
    EXPECT_THROW(run.store(), rt::IOError);
    rt::detail::setAtomicReplaceFaultHook({});
    EXPECT_EQ(readBytes(savePath()), damaged);
    EXPECT_TRUE(keptCopies().empty());
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("left untouched"), std::string::npos) << trace.lines()[0];
}

// The file is replaced through a temporary beside it that is synced and then
// renamed. A write stopped at any step (the process killed, the disk full)
// leaves the old save or the new one, whole, and no temporary behind; the
// game never hears of it and goes on with its records in memory.
TEST_F(SaveStore, AWriteStoppedAtAnyStepLeavesTheOldOrTheNewSave) {
    struct Case {
        const char* step;
        bool newSaveInPlace;
    };
    const Case cases[] = {{"created", false}, {"written", false}, {"synced", false}, {"renamed", true}};
    const Value oldBag = Value(Object::make({{"list", Value(Array::make({101}))}, {"money", 100}}));
    const Value newBag = Value(Object::make({{"list", Value(Array::make({101, 305}))}, {"money", 40}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        fs::remove(savePath());
        {
            GameStart run;
            run.store()->pushData(BAG, oldBag);
        }
        const auto oldBytes = readBytes(savePath());
        GameStart run;
        auto store = run.store();
        const std::string step = c.step;
        rt::detail::setAtomicReplaceFaultHook([step](const char* at) {
            if (step == at) throw rt::IOError(std::string("killed at ") + at);
        });
        store->pushData(BAG, newBag);
        EXPECT_TRUE(sameValue(store->getData(BAG), newBag)) << "the game plays on with what it saved";
        EXPECT_EQ(folderNames(), std::vector<std::string>{"save4.txt"});
        if (!c.newSaveInPlace) EXPECT_EQ(readBytes(savePath()), oldBytes);
        GameStart after;
        EXPECT_TRUE(sameValue(after.store()->getData(BAG), c.newSaveInPlace ? newBag : oldBag));
        EXPECT_TRUE(keptCopies().empty());
        rt::detail::setAtomicReplaceFaultHook({});
    }

    // The very first file, stopped before its rename, leaves nothing at all;
    // the game starts all the same, and the file comes with the next try.
    fs::remove(savePath());
    rt::detail::setAtomicReplaceFaultHook([](const char* at) {
        if (std::string(at) == "synced") throw rt::IOError("killed");
    });
    GameStart first;
    EXPECT_EQ(first.store()->getData(BAG), Value::null());
    EXPECT_TRUE(folderNames().empty());
    rt::detail::setAtomicReplaceFaultHook({});
    EXPECT_TRUE(rt::AtomicWriter::instance().flush());
    EXPECT_EQ(readBytes(savePath()), emptySave());
}

// A disk that refuses the save (full, or the folder read-only) costs the game
// nothing: the records stay in memory, the previous file stays whole, the
// failure is named once however often the game saves, and the save is written
// with the next write that goes through or, failing that, at exit.
TEST_F(SaveStore, AFullDiskLosesNothingAndIsNamedOnce) {
    enum class Then { NextSave, Exit };
    for (Then then : {Then::NextSave, Then::Exit}) {
        SCOPED_TRACE(then == Then::NextSave ? "next save" : "exit");
        fs::remove(savePath());
        GameStart run;
        auto store = run.store();
        store->pushData(BAG, Value(Object::make({{"money", 100}})));
        const auto before = readBytes(savePath());
        trace.clear();

        bool full = true;
        rt::detail::setAtomicReplaceFaultHook([&full](const char* at) {
            if (full && std::string(at) == "written")
                throw rt::IOError("Error #2038: File I/O Error: cannot write: No space left on device", 2038);
        });
        for (int money : {90, 80, 70}) store->pushData(BAG, Value(Object::make({{"money", money}})));
        store->pushData(LOGIN, Value(Object::make({{"loginCount", 2}})));
        EXPECT_FALSE(rt::AtomicWriter::instance().flush()) << "at exit, the disk still full";
        EXPECT_TRUE(rt::AtomicWriter::instance().failing(savePath()));
        EXPECT_EQ(readBytes(savePath()), before);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"save4.txt"});
        EXPECT_EQ(store->getData(BAG).get("money"), Value(70));
        EXPECT_EQ(trace.count("No space left on device"), 1u) << trace.text();
        EXPECT_EQ(trace.count(savePath()), 1u) << trace.text();

        full = false;
        if (then == Then::NextSave) store->pushData(JLocalDatas::LOCAL_DATA_TASK, Value(5));
        EXPECT_TRUE(rt::AtomicWriter::instance().flush());
        EXPECT_FALSE(rt::AtomicWriter::instance().failing(savePath()));
        rt::detail::setAtomicReplaceFaultHook({});
        const Value saved = decodeFile(savePath());
        EXPECT_EQ(saved.get(BAG).get("money"), Value(70));
        EXPECT_EQ(saved.get(LOGIN).get("loginCount"), Value(2));
        EXPECT_EQ(saved.get(JLocalDatas::LOCAL_DATA_TASK), then == Then::NextSave ? Value(5) : Value());
        EXPECT_EQ(trace.count("No space left on device"), 1u) << trace.text();
    }
}

// A save the disk refuses is told to the game once for the whole run of
// failures, written again on a timer while the game goes on, and told again
// when it lands; the next run of failures is told afresh.
TEST_F(SaveStore, AFailedSaveIsToldOnceRetriedOnATimerAndToldWhenItLands) {
    GameStart run;
    auto store = run.store();
    store->pushData(BAG, Value(Object::make({{"money", 100}})));
    const auto before = readBytes(savePath());

    std::vector<std::string> news;
    auto bus = JDispatcher::getInstance();
    bus->addEvent(JEvent::SAVE_FAILED, rt::fn([&news](const Value& e) {
        news.push_back(std::string("failed: ") + e.get("object").toString());
    }));
    bus->addEvent(JEvent::SAVE_WRITTEN, rt::fn([&news](const Value&) { news.push_back("written"); }));
    bool full = true;
    int attempts = 0;
    rt::detail::setAtomicReplaceFaultHook([&](const char* at) {
        if (std::string(at) != "written") return;
        ++attempts;
        if (full) throw rt::IOError("Error #2038: File I/O Error: cannot write: No space left on device", 2038);
    });
    // Lets the writer finish and the loop hear what became of it.
    auto frame = [this] {
        rt::AtomicWriter::instance().settle(savePath());
        rt::Loop::instance().pump();
    };

    for (int money : {90, 80}) {
        store->pushData(BAG, Value(Object::make({{"money", money}})));
        frame();
    }
    ASSERT_EQ(news.size(), 1u);
    EXPECT_NE(news[0].find("No space left on device"), std::string::npos) << news[0];
    EXPECT_TRUE(store->unsaved());

    // Nobody saves for a while: the store tries on its own, quietly.
    const int tried = attempts;
    for (int i = 0; i < 3; ++i) {
        rt::Loop::instance().advance(JLocalControl::RETRY_MS);
        frame();
    }
    EXPECT_EQ(attempts, tried + 3) << "one write per retry period";
    EXPECT_EQ(news.size(), 1u);
    EXPECT_EQ(readBytes(savePath()), before) << "the previous save stays whole";
    EXPECT_EQ(store->getData(BAG).get("money"), Value(80));

    // Space comes back: the next retry lands, with the newest records.
    full = false;
    rt::Loop::instance().advance(JLocalControl::RETRY_MS);
    frame();
    EXPECT_EQ(news, (std::vector<std::string>{news[0], "written"}));
    EXPECT_FALSE(store->unsaved());
    EXPECT_EQ(decodeFile(savePath()).get(BAG).get("money"), Value(80));
    const int landed = attempts;
    rt::Loop::instance().advance(JLocalControl::RETRY_MS * 3);
    frame();
    EXPECT_EQ(attempts, landed) << "no retries once the save has landed";

    // A new run of failures is told again.
    full = true;
    store->pushData(BAG, Value(Object::make({{"money", 70}})));
    frame();
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[2].rfind("failed: ", 0), 0u) << news[2];
}

namespace {

// Bytes in the forms another AMF 3 writer uses: sealed traits, traits given by
// reference, strings and objects given by reference, a sparse array written
// in its associative part, dates.
struct AmfBytes {
    std::vector<uint8_t> b;
    AmfBytes& raw(std::initializer_list<uint8_t> xs) {
        b.insert(b.end(), xs);
        return *this;
    }
    AmfBytes& str(std::string_view s) {  // an inline string shorter than 64 bytes
        b.push_back(static_cast<uint8_t>(s.size() << 1 | 1));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    AmfBytes& strRef(int index) { return raw({static_cast<uint8_t>(index << 1)}); }
    AmfBytes& dbl(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 7; i >= 0; --i) b.push_back(static_cast<uint8_t>(u >> (i * 8)));
        return *this;
    }
};

}  // namespace

TEST_F(SaveStore, ReadsASaveInTheFormsOtherWritersUse) {
    const double start = 1.7e12;
    AmfBytes a;
    // Strings: 0 LOCAL_DATA_BAG, 1 list, 2 money, 3 "101", 4 "102", 5 LOCAL_DATA_PLAYER, 6 "1", 7 "3",
    // 8 LOCAL_DATA_LOGIN, 9 date, 10 loginCount, 11 loginSequence, 12 LOCAL_DATA_TASK, 13 LOCAL_DATA_REATAPP,
    // 14 rate, 15 LOCAL_DATA_FREECOINS. Objects: 0 the save, 1 bag, 2 its list, 3 worn, 4 login, 5 its date,
    // 6 tasks, 7 first task, 8 its snapshot, 9 second task, 10 third task. Traits: 0 anonymous dynamic,
    // 1 sealed (list, money).
    a.raw({0x0A, 0x0B, 0x01});
    a.str("LOCAL_DATA_BAG").raw({0x0A, 0x23, 0x01}).str("list").str("money");
    a.raw({0x09, 0x07, 0x01, 0x06}).str("101").raw({0x06}).str("102").raw({0x06}).strRef(3);
    a.raw({0x04, 0x78});
    a.str("LOCAL_DATA_PLAYER").raw({0x09, 0x01}).str("1").raw({0x04, 0x65}).str("3").raw({0x04, 0x82, 0x31, 0x01});
    a.str("LOCAL_DATA_LOGIN").raw({0x0A, 0x01});
    a.str("date").raw({0x08, 0x01}).dbl(start);
    a.str("loginCount").raw({0x04, 0x03}).str("loginSequence").raw({0x04, 0x02, 0x01});
    a.str("LOCAL_DATA_TASK").raw({0x09, 0x07, 0x01});
    a.raw({0x09, 0x05, 0x01, 0x04, 0x04, 0x09, 0x01}).strRef(6).raw({0x04, 0x65, 0x01});
    a.raw({0x09, 0x03, 0x01, 0x04, 0x01});
    a.raw({0x09, 0x05, 0x01, 0x04, 0x02, 0x09, 0x10});
    a.str("LOCAL_DATA_REATAPP").raw({0x0A, 0x01}).strRef(9).raw({0x05}).dbl(start + 86400000);
    a.str("rate").raw({0x02, 0x01});
    a.str("LOCAL_DATA_FREECOINS").raw({0x09, 0x07, 0x01, 0x05}).dbl(start + 600000.5).raw({0x04, 0x01, 0x04, 0x06});
    a.raw({0x01});
    writeBytes(savePath(), a.b);

    auto snapshot = Array::make();
    snapshot->setIndex(1, Value(101));
    auto worn = Array::make();
    worn->setIndex(1, Value(101));
    worn->setIndex(3, Value(305));
    const std::map<std::string, Value> expected = {
        {BAG, Value(Object::make({{"list", Value(Array::make({"101", "102", "101"}))}, {"money", 120}}))},
        {JLocalDatas::LOCAL_DATA_PLAYER, Value(worn)},
        {LOGIN, Value(Object::make({{"date", Value(rt::Date::make(start))}, {"loginCount", 3}, {"loginSequence", 2}}))},
        {JLocalDatas::LOCAL_DATA_TASK, Value(Array::make({Value(Array::make({4, Value(snapshot)})),
                                                           Value(Array::make({1})),
                                                           Value(Array::make({2, Value(snapshot)}))}))},
        {JLocalDatas::LOCAL_DATA_REATAPP, Value(Object::make({{"date", start + 86400000}, {"rate", false}}))},
        {JLocalDatas::LOCAL_DATA_FREECOINS, Value(Array::make({start + 600000.5, 1, 6}))},
    };
    GameStart run;
    auto store = run.store();
    EXPECT_TRUE(trace.lines().empty()) << trace.lines().front();
    for (const auto& [key, value] : expected) EXPECT_TRUE(sameValue(store->getData(key), value)) << key;
    auto player = store->getData(JLocalDatas::LOCAL_DATA_PLAYER).asArray();
    ASSERT_TRUE(player) << "a sparse array stays an array";
    EXPECT_TRUE(player->isHole(0));
    EXPECT_TRUE(player->isHole(2));
    const Value tasks = store->getData(JLocalDatas::LOCAL_DATA_TASK);
    EXPECT_EQ(tasks.at(0).at(1).object().get(), tasks.at(2).at(1).object().get());
    EXPECT_TRUE(store->getData(JLocalDatas::LOCAL_DATA_ACHIEVEMENT).isNull());
    EXPECT_EQ(readBytes(savePath()), a.b) << "reading never rewrites the file";
}
