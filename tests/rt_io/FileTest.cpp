/*
 * Exercises rt::File path handling, the well-known folders, directory creation and deletion, the
 * FileStream open modes, object round trips and rt::replaceFileAtomically with injected failures.
 * Two pieces of process-wide state are shared between tests: the folder configuration, cleared
 * through rt::Loop::instance().resetForTests(), and the atomic-replace fault hook. Every test that
 * installs the hook sets it back to nullptr before its checks. Each test works inside its own
 * TempDir so that no files carry over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rt/files/AtomicFile.h"
#include "rt/files/File.h"
#include "rt/files/FileStream.h"
#include "rt/system/Loop.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using rt::File;
using rt::FileMode;
using rt::FileStream;

namespace {

// Writes the text byte for byte in binary mode, truncating any existing file. The stream closes at
// scope end, so the bytes are on disk when this returns. It sets up files without going through
// the rt code under test.
void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

TEST(File, PathsResolveAndNormalise) {
    // The cases cover a trailing slash on the base, "." and ".." being collapsed, an absolute rel
    // replacing the base, an empty rel giving the base itself, and a root base with no doubled
    // slash. For example, "/a/b/" + "./c/../d" drops "./", cancels "c/..", and gives "/a/b/d".
    struct Case { const char* base; const char* rel; const char* expected; };
    const Case cases[] = {
        {"/a/b", "c.txt", "/a/b/c.txt"}, {"/a/b/", "./c/../d", "/a/b/d"}, {"/a/b", "../x", "/a/x"},
        {"/a/b", "/abs/p", "/abs/p"}, {"/a/b", "", "/a/b"}, {"/", "save4.txt", "/save4.txt"},
    };
    // The streamed base and rel name the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(File(c.base).resolvePath(c.rel)->nativePath(), c.expected) << c.base << " + " << c.rel;
    File f("/x/y/photo.jpg");
    EXPECT_EQ(f.name(), "photo.jpg");
    EXPECT_EQ(f.extension(), "jpg");
    EXPECT_EQ(f.parent()->nativePath(), "/x/y");
    EXPECT_EQ(f.url(), "file:///x/y/photo.jpg");
    EXPECT_THROW(f.setNativePath("relative/path"), rt::ArgumentError);
}

TEST(File, WellKnownFolders) {
    marbek::testing::TempDir tmp;
    // Clears the process-wide configuration so this test starts with no --storage setting from an
    // earlier test.
    rt::Loop::instance().resetForTests();
    const std::string storage = tmp.path() + "/store/deep";
    // Returns true when the arguments carry a storage path, either as a separate argument or in
    // the "=" form below. The program name and --headless are passed along with it here. It
    // returns false when no storage path is present.
    EXPECT_TRUE(File::configureFromArgs({"marbek", "--headless", "--storage", storage}));
    auto dir = File::applicationStorageDirectory();
    EXPECT_EQ(dir->nativePath(), storage);
    // The missing levels, "store" as well as "deep", are made on the first call.
    EXPECT_TRUE(dir->isDirectory());  // created on first use
    EXPECT_TRUE(File::configureFromArgs({"--storage=" + tmp.path()}));
    EXPECT_EQ(File::applicationStorageDirectory()->nativePath(), tmp.path());
    EXPECT_FALSE(File::configureFromArgs({"--device", "ios"}));

    // A fresh start without --storage: the XDG data folder under "marbek".
    rt::Loop::instance().resetForTests();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a std::string because setenv may invalidate the pointer returned by getenv.
    const std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (tmp.path() + "/xdg").c_str(), 1);
    EXPECT_EQ(File::applicationStorageDirectory()->nativePath(), tmp.path() + "/xdg/marbek");
    // Puts the caller's environment back, or removes the variable if it was absent before.
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    File::setApplicationDirectory(tmp.path());
    EXPECT_EQ(File::applicationDirectory()->resolvePath("assets/xml")->nativePath(), tmp.path() + "/assets/xml");
    // Reset again so the directories configured here do not leak into later tests.
    rt::Loop::instance().resetForTests();
}

TEST(File, DirectoriesAndDeletion) {
    marbek::testing::TempDir tmp;
    auto deep = File(tmp.path()).resolvePath("a/b/c");
    EXPECT_FALSE(deep->exists());
    // None of a, a/b or a/b/c exists yet, so this must create every level.
    deep->createDirectory();
    EXPECT_TRUE(deep->isDirectory());
    spit(deep->resolvePath("f.txt")->nativePath(), "12345");
    EXPECT_EQ(deep->resolvePath("f.txt")->size(), 5);
    EXPECT_EQ(deep->getDirectoryListing().size(), 1u);
    deep->resolvePath("f.txt")->deleteFile();
    EXPECT_FALSE(deep->resolvePath("f.txt")->exists());
    // Deleting a file that is already gone is an IOError, not a silent no-op; the same holds for
    // size() on a missing path.
    EXPECT_THROW(deep->resolvePath("f.txt")->deleteFile(), rt::IOError);
    EXPECT_THROW(deep->resolvePath("missing")->size(), rt::IOError);
    // With true, this removes a directory that still contains b/c.
    File(tmp.path()).resolvePath("a")->deleteDirectory(true);
    EXPECT_FALSE(File(tmp.path()).resolvePath("a")->exists());
    spit(tmp.path() + "/plain", "x");
    // A path under a regular file cannot be made, and this reports IOError.
    EXPECT_THROW(File(tmp.path() + "/plain/sub").createDirectory(), rt::IOError);
}

TEST(FileStream, ModesReadWriteAppendUpdate) {
    marbek::testing::TempDir tmp;
    File file(tmp.path() + "/data.bin");
    FileStream s;
    EXPECT_THROW(s.open(file, FileMode::READ), rt::IOError);  // missing
    s.open(file, FileMode::WRITE);
    s.writeUTFBytes("head");
    s.writeInt(7);
    s.close();
    // 4 bytes of "head" plus the 4-byte int gives 8.
    EXPECT_EQ(fs::file_size(file.nativePath()), 8u);

    s.open(file, FileMode::APPEND);
    s.writeUTFBytes("tail");
    s.close();
    // APPEND writes after the existing 8 bytes.
    EXPECT_EQ(marbek::testing::readText(file.nativePath()).substr(8), "tail");

    // UPDATE neither truncates nor seeks to the end. Writing "HE" at position 0 changes only the
    // first two bytes and keeps all 12.
    s.open(file, FileMode::UPDATE);
    EXPECT_EQ(s.position(), 0u);
    s.writeUTFBytes("HE");  // overwrite in place, keep the rest
    s.close();
    EXPECT_EQ(marbek::testing::readText(file.nativePath()).substr(0, 4), "HEad");
    EXPECT_EQ(marbek::testing::readText(file.nativePath()).size(), 12u);

    s.open(file, FileMode::READ);
    // 4 + 4 + 4 bytes from the three writes above.
    EXPECT_EQ(s.bytesAvailable(), 12u);
    EXPECT_EQ(s.readUTFBytes(4), "HEad");
    // readInt must use the same byte order as writeInt.
    EXPECT_EQ(s.readInt(), 7);
    rt::ByteArray rest;
    // With no length given, readBytes takes everything left, which is "tail".
    s.readBytes(rest);
    EXPECT_EQ(rest.toString(), "tail");
    // Reading past the end is an EOFError; writing on a READ stream and reading after close are
    // IOErrors.
    EXPECT_THROW(s.readByte(), rt::EOFError);
    EXPECT_THROW(s.writeByte(1), rt::IOError);  // read-only
    s.close();
    EXPECT_THROW(s.readByte(), rt::IOError);  // closed

    // WRITE empties the file even when nothing is written.
    s.open(file, FileMode::WRITE);
    s.close();
    EXPECT_EQ(fs::file_size(file.nativePath()), 0u);
    // An unrecognised mode string is refused with ArgumentError.
    EXPECT_THROW(s.open(file, "sideways"), rt::ArgumentError);
}

TEST(FileStream, ObjectsRoundTripThroughAFile) {
    marbek::testing::TempDir tmp;
    File file(tmp.path() + "/save4.txt");
    auto save = rt::Object::make({{"LOCAL_DATA_BAG", rt::Object::make({{"money", 250}, {"items", rt::Array::make({3, 5})}})}});
    FileStream out;
    out.open(file, FileMode::WRITE);
    out.writeObject(save);
    out.close();
    FileStream in;
    in.open(file, FileMode::READ);
    // The object comes back as an rt::Value that is navigated with get and at.
    rt::Value back = in.readObject();
    in.close();
    EXPECT_EQ(back.get("LOCAL_DATA_BAG").get("money").toInt32(), 250);
    EXPECT_EQ(back.get("LOCAL_DATA_BAG").get("items").at(1).toInt32(), 5);

    // A damaged file gives an error, not a crash, and is left as it was.
    spit(file.nativePath(), std::string("\x0A\x0B\x01\x07", 4));
    in.open(file, FileMode::READ);
    // Any rt::Error is accepted here; the point is that no crash or other exception occurs.
    EXPECT_THROW(in.readObject(), rt::Error);
    in.close();
    // Reading does not rewrite or truncate the damaged file.
    EXPECT_EQ(marbek::testing::readText(file.nativePath()).size(), 4u);
}

TEST(AtomicReplace, LeavesEitherTheOldOrTheNewFile) {
    marbek::testing::TempDir tmp;
    const std::string path = tmp.path() + "/save4.txt";
    const std::string oldText(5000, 'o');
    const std::string newText(9000, 'n');
    // Each name is a step at which the hook makes the replacement throw. The empty name matches
    // none of the steps, so that pass runs to completion and must leave the new text.
    for (const char* failAt : {"created", "written", "synced", ""}) {
        spit(path, oldText);
        // replaceFileAtomically calls the hook with the name of each step it reaches, and a throw
        // there stands in for the process dying at that point.
        rt::detail::setAtomicReplaceFaultHook([failAt](const char* step) {
            if (std::string(step) == failAt) throw std::runtime_error(std::string("crash at ") + step);
        });
        const std::vector<uint8_t> data(newText.begin(), newText.end());
        // Immediately invoked so that failed can be const and only std::runtime_error counts as a
        // failure.
        const bool failed = [&] {
            try {
                rt::replaceFileAtomically(path, data);
                return false;
            } catch (const std::runtime_error&) {
                return true;
            }
        }();
        // Cleared before the checks so that later calls see no fault.
        rt::detail::setAtomicReplaceFaultHook(nullptr);
        EXPECT_EQ(failed, std::string(failAt) != "") << failAt;
        // The old and new texts differ in length as well as content, so a partial write would also
        // show.
        EXPECT_EQ(marbek::testing::readText(path), failed ? oldText : newText) << failAt;
        // No temporary is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1) << failAt;
    }
    // A target that cannot be replaced (a folder) is an IOError naming it.
    fs::create_directories(tmp.path() + "/dir/inner");
    try {
        // The directory has contents, so removing it to put a file in its place is not an option:
        // it must be an IOError whose message contains the path, and inner must survive.
        rt::replaceFileAtomically(tmp.path() + "/dir", std::vector<uint8_t>{1});
        FAIL() << "replaced a folder";
    } catch (const rt::IOError& e) {
        EXPECT_NE(std::string(e.what()).find(tmp.path() + "/dir"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(tmp.path() + "/dir/inner"));
}

// A cleaner of abandoned temporaries may run at any moment of a write (another
// start of the program, or this one); the writer's own temporary is never
// taken from it, while one nobody holds is removed.
TEST(AtomicReplace, CleanerSparesATemporaryStillBeingWritten) {
    marbek::testing::TempDir tmp;
    const std::string path = tmp.path() + "/save4.txt";
    // A leftover with the target's temporary naming pattern that no writer holds.
    spit(path + ".tmp-999999-4", "left by a killed run");
    std::vector<std::string> removedDuringWrite;
    // Runs the cleaner at every step of the write and records each removed name tagged with the
    // step it ran in.
    rt::detail::setAtomicReplaceFaultHook([&](const char* step) {
        for (auto& name : rt::removeAbandonedTemporaries(path)) removedDuringWrite.push_back(step + (" " + name));
    });
    rt::replaceFileAtomically(path, std::vector<uint8_t>{'n', 'e', 'w'});
    rt::detail::setAtomicReplaceFaultHook(nullptr);
    EXPECT_EQ(marbek::testing::readText(path), "new");
    // Only the stale leftover is removed, and only at the first step, "created". Later runs find
    // nothing, and the writer's own temporary is never among the removed names.
    EXPECT_EQ(removedDuringWrite, std::vector<std::string>{"created save4.txt.tmp-999999-4"});
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(AtomicReplace, FileStreamWriteKeepsTheOldFileUntilClose) {
    marbek::testing::TempDir tmp;
    File file(tmp.path() + "/save4.txt");
    spit(file.nativePath(), "old");
    FileStream s;
    // In WRITE mode the target stays unchanged until close.
    s.open(file, FileMode::WRITE);
    s.writeUTFBytes("new contents");
    EXPECT_EQ(marbek::testing::readText(file.nativePath()), "old");
    // The hook fires during close, which shows that close performs the atomic replacement.
    rt::detail::setAtomicReplaceFaultHook([](const char* step) {
        if (std::string(step) == "written") throw rt::IOError("disk full");
    });
    EXPECT_THROW(s.close(), rt::IOError);
    rt::detail::setAtomicReplaceFaultHook(nullptr);
    EXPECT_EQ(marbek::testing::readText(file.nativePath()), "old");
    // The stream counts as closed even though close threw.
    EXPECT_FALSE(s.isOpen());
}
