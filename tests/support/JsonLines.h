#pragma once
// The records a desktop stand-in writes to a file of the storage folder:
// one JSON object a line.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace marbek::testing {

// Every record of the file, in order (blank lines skipped; none when the
// file is missing). A line that is not JSON throws, failing the test.
inline std::vector<nlohmann::json> jsonLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(readText(path.string()));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace marbek::testing
