/*
 * Passes each storage operation to the native side through ToolBase::callNative, checking
 * arguments first and shaping the answer. Any empty path raises a TypeError before a native call
 * is made. Directory and state queries come back as a string or null. writeFile and delFile answer
 * true only when the native answer is the boolean true.
 */
#include "bridges/toolkit/StorageCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

namespace {
// Any answer that is not a string becomes null, so callers only need to test for a string or null.
rt::Value textOrNull(const rt::Value& v) { return v.isString() ? v : rt::Value(nullptr); }
// Only a boolean true counts as success; a string, number or null answer gives false.
bool boolOrFalse(const rt::Value& v) { return v.isBool() && v.boolValue(); }
}  // namespace

void StorageCont::requirePath(const std::string& path) {
    if (path.empty()) throw rt::TypeError("必须提供文件的完整路径！");
}

rt::Value StorageCont::getInternal() {
    return callNative(StorageFunction::GET_INTERNAL);
}

rt::Value StorageCont::getExternal() {
    return callNative(StorageFunction::GET_EXTERNAL);
}

rt::Value StorageCont::getExternalFilesDir(const std::string& name) {
    return textOrNull(callNative(StorageFunction::GET_EXTERNAL_FILES_DIR, {rt::Value(name)}));
}

rt::Value StorageCont::getExternalPublicDir(const std::string& type) {
    return textOrNull(callNative(StorageFunction::GET_EXTERNAL_PUBLIC_DIR, {rt::Value(type)}));
}

rt::Value StorageCont::getExternalState() {
    return textOrNull(callNative(StorageFunction::GET_EXTERNAL_STATE));
}

rt::Value StorageCont::getFileState(const std::string& path) {
    requirePath(path);
    // Unlike the directory queries, the file state answer is passed through unfiltered.
    return callNative(StorageFunction::GET_FILE_STATE, {rt::Value(path)});
}

rt::Value StorageCont::getAvailableFilesDir(const std::string& path) {
    requirePath(path);
    return textOrNull(callNative(StorageFunction::GET_AVAILABLE_FILES_DIR, {rt::Value(path)}));
}

std::shared_ptr<rt::ByteArray> StorageCont::readFile(const std::string& path) {
    requirePath(path);
    // as<rt::ByteArray>() takes the byte array out of the answer, so callers should be ready for a
    // null pointer when the answer is not one.
    return callNative(StorageFunction::READ_FILE, {rt::Value(path)}).as<rt::ByteArray>();
}

bool StorageCont::writeFile(const std::string& path, const std::shared_ptr<rt::ByteArray>& ba, bool append) {
    // An empty or null ByteArray is refused just like a missing path, so a zero-length write never
    // reaches the native side.
    if (path.empty() || !ba || ba->length() == 0) throw rt::TypeError("必须提供文件的完整路径和内容！");
    return boolOrFalse(callNative(StorageFunction::WRITE_FILE, {rt::Value(path), rt::Value(ba), rt::Value(append)}));
}

bool StorageCont::delFile(const std::string& path) {
    requirePath(path);
    return boolOrFalse(callNative(StorageFunction::DEL_FILE, {rt::Value(path)}));
}

rt::Value StorageCont::getDir(const std::string& name, int32_t mode) {
    if (name.empty()) throw rt::TypeError("必须提供目录名称！");
    // Only 0, 1 or 2 are accepted, with 0 as the default; for example, 3 or -1 raise a TypeError.
    if (mode < 0 || mode > 2) throw rt::TypeError("mode的值只能是0/1/2!");
    return textOrNull(callNative(StorageFunction::GET_DIR, {rt::Value(name), rt::Value(mode)}));
}

}  // namespace marbek::toolkit
