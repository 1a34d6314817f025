#pragma once
// What the save and data-table benchmarks share: a private storage folder for
// the save file, and a task file of any size written as the game's own.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "rt/files/AtomicWriter.h"
#include "rt/files/File.h"
#include "rt/system/Loop.h"

namespace benchsupport {

// The program's storage folder for one benchmark, removed with everything in
// it; writes still queued are flushed first, so none lands in a folder that is gone.
class StorageFolder {
public:
    StorageFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "marbek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        rt::Loop::instance().resetForTests();
        rt::File::setStorageDirectory(path_);
    }
    ~StorageFolder() {
        rt::AtomicWriter::instance().flush();
        rt::Loop::instance().resetForTests();  // forgets the folder
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    StorageFolder(const StorageFolder&) = delete;
    StorageFolder& operator=(const StorageFolder&) = delete;

private:
    std::string path_;
};

// A task file of `tasks` tasks, ids 1 to tasks.
inline std::string taskFile(int tasks) {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tasks>\n";
    for (int id = 1; id <= tasks; ++id)
        s += "  <task><id>" + std::to_string(id) +
             "</id><taskName>甜心约会</taskName><taskType>1</taskType><scoreMax>5</scoreMax>"
             "<clothesId>2</clothesId><clothesIdMin>2</clothesIdMin><clothesIdMax>4</clothesIdMax><star>1</star>"
             "<money>100</money><describe1>one</describe1><describe2>two</describe2><describe3>three</describe3>"
             "</task>\n";
    return s + "</tasks>\n";
}

}  // namespace benchsupport
