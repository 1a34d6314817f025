#pragma once
// Shared pieces of the data and save-store tests: a fresh storage folder, the
// error lines the store reports, the three managers wired as start-up wires
// them, and a byte-exact comparison of runtime values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JLocalControl.h"
#include "framework/system/JViewManager.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/system/Loop.h"
#include "support/Managers.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace marbek::testing {

namespace fs = std::filesystem;

// The controller manager, with the registry's own way of making a controller
// (register, then init with the three managers) reachable for the save store.
struct Registry : JControlManager {
    std::shared_ptr<JLocalControl> localControl() { return getObject<JLocalControl>(); }
};

// One start of the program: its three managers and the save store they make.
struct GameStart {
    std::shared_ptr<JDataManager> data;
    std::shared_ptr<Registry> ctrl;
    std::shared_ptr<JViewManager> view;
    GameStart() { wireManagers(data, ctrl, view); }
    std::shared_ptr<JLocalControl> store() { return ctrl->localControl(); }
};

// The file as it stands once the writes queued for it are done.
inline std::vector<uint8_t> readBytes(const std::string& path) {
    rt::AtomicWriter::instance().settle(path);
    const rt::ByteBuffer bytes = rt::readWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

// Written over what the store queued for that file, never under it.
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    rt::AtomicWriter::instance().settle(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> amf(const rt::Value& v) {
    rt::ByteArray b;
    b.writeObject(v);
    return {b.bytes().begin(), b.bytes().end()};
}

// The one value a file holds (throws on damage, like the store's own read).
inline rt::Value decodeFile(const std::string& path) {
    rt::ByteArray b(readBytes(path));
    return b.readObject();
}

// Equal structure, types, holes, dates and sharing: the encodings match.
inline ::testing::AssertionResult sameValue(const rt::Value& a, const rt::Value& b) {
    if (amf(a) == amf(b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "values differ";
}

// A fresh storage folder per test, the configuration at its load values on a
// phone, and the error lines captured (they still reach standard error too).
struct StorageTest : ::testing::Test {
    TempDir storage{"marbek-save"};
    const std::string dir = storage.path();
    TraceCapture trace;

    void SetUp() override {
        rt::Loop::instance().resetForTests();  // the runtime and the framework afresh
        rt::File::setStorageDirectory(dir);
        JConfig::MANUFACTURER = JConfig::MANUFACTURER_IOS;
    }
    void TearDown() override {
        rt::detail::setAtomicReplaceFaultHook({});
        rt::AtomicWriter::instance().flush();  // nothing of this test lands in the next one's folder
        rt::Loop::instance().resetForTests();
    }

    std::string savePath() const { return dir + "/save4.txt"; }
    // The n-th copy of a damaged save kept beside it.
    std::string badPath(int n = 1) const { return dir + "/save4.txt.bad." + std::to_string(n); }
    // The names of the kept copies, in the order of their numbers.
    std::vector<std::string> keptCopies() const {
        std::vector<std::pair<int, std::string>> numbered;
        const std::string prefix = "save4.txt.bad.";
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) numbered.emplace_back(std::stoi(name.substr(prefix.size())), name);
        }
        std::sort(numbered.begin(), numbered.end());
        std::vector<std::string> out;
        for (auto& [n, name] : numbered) out.push_back(name);
        return out;
    }
    // The newest kept copy; empty when there is none.
    std::string newestCopy() const {
        const auto copies = keptCopies();
        return copies.empty() ? std::string() : dir + "/" + copies.back();
    }
    // Names in the storage folder, to see that no temporary is left behind.
    std::vector<std::string> folderNames() const {
        rt::AtomicWriter::instance().settle(savePath());
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace marbek::testing
