/*
 * Declares the storage tool, a ToolBase whose native calls carry the class name "StorageCont".
 * Queries answer rt::Value, and file reads and writes use ByteArray objects.
 */
#pragma once
// The toolkit's storage: folders, their state, and whole files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class StorageCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "StorageCont"; }

    rt::Value getInternal();
    rt::Value getExternal();
    rt::Value getExternalFilesDir(const std::string& name);
    rt::Value getExternalPublicDir(const std::string& type);
    rt::Value getExternalState();
    rt::Value getFileState(const std::string& path);
    rt::Value getAvailableFilesDir(const std::string& path);
    std::shared_ptr<rt::ByteArray> readFile(const std::string& path);
    // append is passed on as given and defaults to false.
    bool writeFile(const std::string& path, const std::shared_ptr<rt::ByteArray>& ba, bool append = false);
    bool delFile(const std::string& path);
    rt::Value getDir(const std::string& name, int32_t mode = 0);

private:
    // Static because it only inspects its argument: an empty path raises a TypeError.
    static void requirePath(const std::string& path);
};

}  // namespace marbek::toolkit
