#pragma once
// Records of the stand-ins: one JSON object a line, appended to a file of the
// storage folder (the folder is made when missing). A write that fails is
// reported on standard error with the path.
#include <nlohmann/json.hpp>
#include <string>

namespace marbek::native {

// The path of a file of the storage folder.
std::string storagePath(const std::string& fileName);

// Appends `record` as one line; false when it could not be written.
bool appendJsonLine(const std::string& fileName, const nlohmann::json& record);

}  // namespace marbek::native
