// What the save store cleans up: temporaries of writes killed mid-way (at
// start, sparing one a live writer is still filling), the decoded save,
// cycles included, when the store goes, and a record's old graph when the
// game replaces the record.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "framework_data/DataFixture.h"
#include "rt/core/GraphRelease.h"
#include "rt/files/Amf3.h"

using namespace marbek;
using namespace marbek::testing;
using rt::Array;
using rt::Object;
using rt::Value;

namespace {

using SaveStoreCleanup = StorageTest;

// A separate process that starts a real save and stops inside it, after the
// temporary is written and before the rename; it goes on when a byte arrives
// on its pipe. Killing it is a save killed mid-write.
struct StoppedWriter {
    pid_t pid = -1;
    int go = -1;

    StoppedWriter(const std::string& path, const std::vector<uint8_t>& bytes) {
        int toChild[2], ready[2];
        if (::pipe(toChild) != 0 || ::pipe(ready) != 0) throw std::runtime_error("pipe");
        pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(ready[0]);
            rt::detail::setAtomicReplaceFaultHook([&](const char* step) {
                if (std::string(step) != "written") return;
                char c = 1;
                if (::write(ready[1], &c, 1) != 1) ::_exit(3);
                if (::read(toChild[0], &c, 1) != 1) ::_exit(4);
            });
            try {
                rt::replaceFileAtomically(path, bytes);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(ready[1]);
        go = toChild[1];
        char c;
        if (::read(ready[0], &c, 1) != 1) throw std::runtime_error("the writer did not reach its stop");
        ::close(ready[0]);
    }
    // The child's exit status (0: the save went through).
    int finish() {
        char c = 1;
        if (::write(go, &c, 1) != 1) return -1;
        return waitFor();
    }
    void kill() {
        ::kill(pid, SIGKILL);
        waitFor();
    }
    int waitFor() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(go);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~StoppedWriter() {
        if (pid > 0) kill();
    }
};

// Names that only look like temporaries belong to someone else.
const std::vector<std::string> kStrangers = {"save4.txt.tmp-x-1", "save4.txt.tmp-12", ".tmp-1-1",
                                             "save4.txt.tmp-1-1.keep", "notifications.json.tmp-"};

std::vector<std::string> temporaries(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (n.find(".tmp-") != std::string::npos && std::find(kStrangers.begin(), kStrangers.end(), n) == kStrangers.end())
            out.push_back(n);
    return out;
}

}  // namespace

// What the program does once at start for its storage folder: every file it
// writes atomically (the save, the stand-ins' notifications and keychain)
// loses the temporaries of writers killed mid-write, and only those.
TEST_F(SaveStoreCleanup, StartRemovesTemporariesOfKilledWritesAndSparesALiveWriters) {
    const auto saved = amf(Value(Object::make({{JLocalDatas::LOCAL_DATA_BAG, Value(Object::make({{"money", 7}}))}})));
    const std::vector<std::string> targets = {"save4.txt", "notifications.json", "keychain.json"};
    for (const auto& target : targets) StoppedWriter(dir + "/" + target, saved).kill();
    StoppedWriter(savePath(), saved).kill();
    ASSERT_EQ(temporaries(folderNames()).size(), 4u);
    for (const auto& n : kStrangers) writeBytes(dir + "/" + n, {1, 2, 3});

    StoppedWriter live(savePath(), saved);
    const auto liveTemporaries = temporaries(folderNames());
    ASSERT_EQ(liveTemporaries.size(), 5u);

    EXPECT_EQ(rt::removeAbandonedTemporariesIn(dir).size(), 4u);
    std::vector<std::string> expected = kStrangers;
    for (const auto& n : liveTemporaries)
        if (n.find("-" + std::to_string(live.pid) + "-") != std::string::npos) expected.push_back(n);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(), expected) << "only the killed writers' temporaries go";

    // The live writer finishes its save undisturbed, and the store reads it.
    EXPECT_EQ(live.finish(), 0);
    EXPECT_EQ(readBytes(savePath()), saved);
    EXPECT_TRUE(temporaries(folderNames()).empty());
    GameStart run;
    EXPECT_EQ(run.store()->getData(JLocalDatas::LOCAL_DATA_BAG).get("money"), Value(7));
}

namespace {

// The store, able to say whether the save it decoded is still alive.
struct WatchedStore : JLocalControl {
    std::weak_ptr<Object> decoded() const { return storedObject(); }
};

// {self: <the root>, ring: [<the root>, {back: <the ring>}]}: the root reaches
// itself directly and through an array and an object.
std::vector<uint8_t> cyclicSave() {
    auto root = Object::make();
    auto ring = Array::make();
    auto back = Object::make();
    root->set("self", Value(root));
    ring->push(Value(root));
    back->set("back", Value(ring));
    ring->push(Value(back));
    root->set("ring", Value(ring));
    root->set(JLocalDatas::LOCAL_DATA_LOGIN, 3);
    auto bytes = amf(Value(root));
    // Only a graph nothing outside holds any more is released.
    ring.reset();
    back.reset();
    rt::releaseGraph(Value(std::move(root)));
    return bytes;
}

}  // namespace

TEST_F(SaveStoreCleanup, ACyclicSaveReadAtStartIsFreedWhenTheStoreGoes) {
    enum class End { Destroyed, DeleteMe };
    for (End end : {End::Destroyed, End::DeleteMe}) {
        SCOPED_TRACE(end == End::Destroyed ? "destroyed" : "deleteMe");
        writeBytes(savePath(), cyclicSave());
        GameStart run;
        auto store = std::make_shared<WatchedStore>();
        store->init(run.data, run.view, run.ctrl);
        const std::weak_ptr<Object> decoded = store->decoded();
        ASSERT_FALSE(decoded.expired());
        EXPECT_EQ(store->getData(JLocalDatas::LOCAL_DATA_LOGIN), Value(3)) << "the cyclic save reads as it was";

        // A value the game handed to the store and still holds outlives it intact.
        auto kept = Object::make({{"money", 5}});
        kept->set("me", Value(kept));
        store->pushData(JLocalDatas::LOCAL_DATA_BAG, Value(kept));

        if (end == End::DeleteMe) {
            store->deleteMe();
            EXPECT_TRUE(decoded.expired());
        }
        store.reset();
        EXPECT_TRUE(decoded.expired()) << "the decoded graph leaks";
        EXPECT_EQ(kept->get("money"), Value(5));
        EXPECT_EQ(kept->get("me"), Value(kept));
        rt::releaseGraph(Value(std::move(kept)));
    }
}

TEST_F(SaveStoreCleanup, ARecordThatReachesItselfReadsAsEmptyAndLivesOnInTheKeptCopy) {
    // The bag record holds itself; the login record shares one array twice,
    // which is no cycle and reads as it was.
    auto bag = Object::make({{"money", 7}});
    bag->set("me", Value(bag));
    auto shared = Array::make();
    shared->push(1);
    auto login = Object::make();
    login->set("a", Value(shared));
    login->set("b", Value(shared));
    auto root = Object::make();
    root->set(JLocalDatas::LOCAL_DATA_BAG, Value(bag));
    root->set(JLocalDatas::LOCAL_DATA_LOGIN, Value(login));
    writeBytes(savePath(), amf(Value(root)));
    bag.reset();
    rt::releaseGraph(Value(std::move(root)));

    GameStart run;
    auto store = std::make_shared<WatchedStore>();
    {
        marbek::testing::TraceCapture trace;
        store->init(run.data, run.view, run.ctrl);
        EXPECT_TRUE(store->getData(JLocalDatas::LOCAL_DATA_BAG).isNull());
        EXPECT_TRUE(trace.contains(JLocalDatas::LOCAL_DATA_BAG)) << trace.text();
    }
    const Value read = store->getData(JLocalDatas::LOCAL_DATA_LOGIN);
    ASSERT_TRUE(read.isObject());
    EXPECT_EQ(read.get("a").get("length"), Value(1));

    // Saving another record writes the readable ones; the unreadable one
    // stands, whole, in the copy kept aside before that write.
    store->pushData(JLocalDatas::LOCAL_DATA_TASK, Value(4));
    store->deleteMe();
    const auto decodeSave = [](const std::string& path) {
        const auto bytes = readBytes(path);
        size_t pos = 0;
        return rt::amf3::read(bytes.data(), bytes.size(), pos);
    };
    const Value onDisk = decodeSave(savePath());
    EXPECT_TRUE(onDisk.get(JLocalDatas::LOCAL_DATA_BAG).isUndefined());
    EXPECT_EQ(onDisk.get(JLocalDatas::LOCAL_DATA_TASK), Value(4));
    EXPECT_EQ(onDisk.get(JLocalDatas::LOCAL_DATA_LOGIN).get("a").get("length"), Value(1));
    Value copy = decodeSave(savePath() + ".bad.1");
    {
        const Value kept = copy.get(JLocalDatas::LOCAL_DATA_BAG);
        EXPECT_EQ(kept.get("money"), Value(7));
        EXPECT_EQ(kept.get("me"), kept);
    }
    rt::releaseGraph(std::move(copy));
}

// A record that reaches itself is let go of at the store's start, once the
// save is kept aside (the sanitizer build sees it freed); the record the game
// writes in its place, and writes again while it holds it, stays whole.
TEST_F(SaveStoreCleanup, ARecordThatReachesItselfIsLetGoOfAndItsReplacementKept) {
    auto bag = Object::make({{"money", 7}});
    bag->set("me", Value(bag));
    auto list = Array::make();
    list->push(Value(bag));
    bag->set("list", Value(list));
    auto root = Object::make({{JLocalDatas::LOCAL_DATA_BAG, Value(bag)}});
    writeBytes(savePath(), amf(Value(root)));
    bag.reset();
    list.reset();
    rt::releaseGraph(Value(std::move(root)));

    GameStart run;
    auto store = std::make_shared<WatchedStore>();
    store->init(run.data, run.view, run.ctrl);
    EXPECT_FALSE(store->decoded().lock()->has(JLocalDatas::LOCAL_DATA_BAG));
    EXPECT_TRUE(store->getData(JLocalDatas::LOCAL_DATA_BAG).isNull());

    auto fresh = Object::make({{"money", 5}});
    store->pushData(JLocalDatas::LOCAL_DATA_BAG, Value(fresh));

    // Written again, the record the game holds stays whole.
    fresh->set("money", 6);
    store->pushData(JLocalDatas::LOCAL_DATA_BAG, Value(fresh));
    EXPECT_EQ(store->getData(JLocalDatas::LOCAL_DATA_BAG).get("money"), Value(6));
    store->deleteMe();
    EXPECT_EQ(decodeFile(savePath()).get(JLocalDatas::LOCAL_DATA_BAG).get("money"), Value(6));
}
