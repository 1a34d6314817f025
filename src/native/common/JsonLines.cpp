/*
 * Appends one JSON record per line to a file in the application storage folder, with the path
 * resolved through the runtime's file API.
 */
#include "native/common/JsonLines.h"

#include <filesystem>
#include <fstream>

#include "rt/core/Trace.h"
#include "rt/files/File.h"

namespace marbek::native {

std::string storagePath(const std::string& fileName) {
    return rt::File::applicationStorageDirectory()->resolvePath(fileName)->nativePath();
}

bool appendJsonLine(const std::string& fileName, const nlohmann::json& record) {
    const std::string path = storagePath(fileName);
    std::error_code ec;
    // A failure to create the folder is ignored here; if the folder is missing, the stream below
    // fails and that failure is reported.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // Texts from outside may hold anything; invalid UTF-8 is replaced, not refused.
    out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    // Checked after flush, so a failed open, write or flush all end up in this branch.
    if (!out) {
        rt::logError("cannot append a record to " + path);
        return false;
    }
    return true;
}

}  // namespace marbek::native
