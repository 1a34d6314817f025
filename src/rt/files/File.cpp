/*
 * Holds a normalised path and answers questions about it through std::filesystem, turning failures
 * into IOError with numbers such as 3001 and 3003. The two well-known folders are worked out
 * lazily under one mutex. An explicit setter or the command line wins; otherwise environment
 * variables, otherwise a fallback. resetDirectories clears both, so the next request computes them
 * again. Scripted code sees nativePath, url, name, extension, exists and isDirectory as builtins,
 * and only nativePath is writable.
 */
#include "rt/files/File.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "rt/core/Trace.h"
#include "rt/system/ResetStatic.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

// Guards both cached folders. An empty optional means the folder has not been worked out yet.
std::mutex gDirsMutex;
std::optional<std::string> gAppDir;
std::optional<std::string> gStorageDir;

// lexically_normal folds "." and ".." without touching the disk. Trailing slashes are then
// dropped, so "/a/b/" and "/a/b" end up equal, while a lone "/" is kept. An empty path stays
// empty.
std::string normalise(const std::string& p) {
    if (p.empty()) return p;
    std::string out = fs::path(p).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string executableFolder() {
    std::error_code ec;
    // On Linux, /proc/self/exe links to the running binary. When it cannot be read, the working
    // folder is used instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return normalise(fs::current_path().string());
    return normalise(exe.parent_path().string());
}

std::string defaultAppDir() {
    if (const char* d = std::getenv("MARBEK_APP_DIR"); d && *d) return normalise(fs::absolute(d).string());
    // MARBEK_ASSETS names the assets folder itself, so its parent is the application folder.
    if (const char* a = std::getenv("MARBEK_ASSETS"); a && *a) return normalise(fs::absolute(a).parent_path().string());
    return executableFolder();
}

std::string defaultStorageDir() {
    // Only an absolute XDG_DATA_HOME is used; a relative value is ignored, as the XDG base
    // directory rules require.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return normalise(std::string(x) + "/marbek");
    if (const char* h = std::getenv("HOME"); h && *h) return normalise(std::string(h) + "/.local/share/marbek");
    // Last resort: a folder in the temp directory, suffixed with the numeric user id so that
    // different users get different folders.
    return normalise(fs::temp_directory_path().string() + "/marbek-" + std::to_string(::getuid()));
}

[[noreturn]] void ioFail(const std::string& what, const std::string& path, const std::error_code& ec) {
    throw IOError("Error #3001: File or directory access denied: " + what + " \"" + path + "\": " + ec.message(), 3001);
}

// A fresh start works both folders out again (from its environment and its
// command line); a folder a test chose is forgotten with the test.
const ResetStatic resetsFolders{&File::resetDirectories};

}  // namespace

std::string joinPath(const std::string& base, const std::string& rel) {
    // An absolute rel ignores base. For example, joinPath("/a/b", "../c") gives "/a/c", and
    // joinPath("/a", "/x") gives "/x".
    if (!rel.empty() && rel[0] == '/') return normalise(rel);
    if (base.empty()) return normalise(rel);
    return normalise(base + "/" + rel);
}

File::File(std::string path) : path_(normalise(path)) {}

void File::setNativePath(const std::string& p) {
    // An empty path is accepted and leaves the file without a path. Any other path must start with
    // "/".
    if (!p.empty() && p[0] != '/') throw ArgumentError("Error #2004: One of the parameters is invalid: not an absolute path \"" + p + "\"", 2004);
    path_ = normalise(p);
}

std::shared_ptr<File> File::applicationDirectory() {
    std::lock_guard<std::mutex> lock(gDirsMutex);
    if (!gAppDir) gAppDir = defaultAppDir();
    return make(*gAppDir);
}

std::shared_ptr<File> File::applicationStorageDirectory() {
    // The folder is copied out under the lock and created only after the lock is released, so slow
    // disk work does not block other callers.
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(gDirsMutex);
        if (!gStorageDir) gStorageDir = defaultStorageDir();
        dir = *gStorageDir;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A failure to create the folder is only logged; the File is still returned.
    if (ec) logError("Cannot create the storage folder \"" + dir + "\": " + ec.message());
    return make(dir);
}

void File::setApplicationDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(gDirsMutex);
    // A relative path is made absolute against the working folder at the time of this call.
    gAppDir = normalise(fs::absolute(path).string());
}

void File::setStorageDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(gDirsMutex);
    gStorageDir = normalise(fs::absolute(path).string());
}

bool File::configureFromArgs(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--storage" && i + 1 < args.size()) {
            setStorageDirectory(args[i + 1]);
            return true;
        }
        // Skips the 10 characters of "--storage=", and the size check rejects an empty value. The
        // first matching argument wins.
        if (args[i].rfind("--storage=", 0) == 0 && args[i].size() > 10) {
            setStorageDirectory(args[i].substr(10));
            return true;
        }
    }
    return false;
}

void File::resetDirectories() {
    std::lock_guard<std::mutex> lock(gDirsMutex);
    gAppDir.reset();
    gStorageDir.reset();
}

std::string File::name() const {
    const size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string File::extension() const {
    const std::string n = name();
    const size_t dot = n.find_last_of('.');
    return dot == std::string::npos ? "" : n.substr(dot + 1);
}

std::shared_ptr<File> File::parent() const {
    // Empty paths and the root have no parent. Otherwise "/a/b" gives "/a".
    if (path_.empty() || path_ == "/") return nullptr;
    return make(fs::path(path_).parent_path().string());
}

std::shared_ptr<File> File::resolvePath(const std::string& path) const { return make(joinPath(path_, path)); }

bool File::exists() const {
    std::error_code ec;
    return !path_.empty() && fs::exists(path_, ec);
}

bool File::isDirectory() const {
    std::error_code ec;
    return !path_.empty() && fs::is_directory(path_, ec);
}

double File::size() const {
    std::error_code ec;
    const auto n = fs::file_size(path_, ec);
    // file_size fails for missing files and for folders alike, and both are reported as 3003.
    if (ec) throw IOError("Error #3003: File or directory does not exist: \"" + path_ + "\"", 3003);
    return static_cast<double>(n);
}

void File::createDirectory() const {
    std::error_code ec;
    fs::create_directories(path_, ec);
    // is_directory is checked as well as the error code, so a path that does not end up as a
    // folder is reported too.
    if (ec || !fs::is_directory(path_)) ioFail("cannot create the folder", path_, ec);
}

void File::deleteFile() const {
    std::error_code ec;
    if (isDirectory()) throw IOError("Error #3008: \"" + path_ + "\" is a folder, not a file", 3008);
    // remove returns false without an error when nothing was there. That case is reported as
    // missing (3003) rather than access denied.
    if (!fs::remove(path_, ec)) {
        if (!ec) throw IOError("Error #3003: File or directory does not exist: \"" + path_ + "\"", 3003);
        ioFail("cannot delete", path_, ec);
    }
}

void File::deleteDirectory(bool deleteDirectoryContents) const {
    std::error_code ec;
    if (!isDirectory()) throw IOError("Error #3003: File or directory does not exist: \"" + path_ + "\"", 3003);
    // Plain remove fails on a folder that is not empty, so without deleteDirectoryContents only
    // empty folders can be deleted.
    if (deleteDirectoryContents) fs::remove_all(path_, ec);
    else fs::remove(path_, ec);
    if (ec) ioFail("cannot delete the folder", path_, ec);
}

std::vector<std::shared_ptr<File>> File::getDirectoryListing() const {
    std::vector<std::shared_ptr<File>> out;
    std::error_code ec;
    // The iterator reports errors through ec, both when constructed and at each step. The loop
    // stops at the first error, and the throw below discards the partial list.
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) out.push_back(make(it->path().string()));
    if (ec) ioFail("cannot list", path_, ec);
    return out;
}

bool File::getBuiltin(std::string_view n, Value& out) const {
    if (n == "nativePath") out = Value(path_);
    else if (n == "url") out = Value(url());
    else if (n == "name") out = Value(name());
    else if (n == "extension") out = extension().empty() ? Value(nullptr) : Value(extension());
    else if (n == "exists") out = Value(exists());
    else if (n == "isDirectory") out = Value(isDirectory());
    else return EventDispatcher::getBuiltin(n, out);
    return true;
}

bool File::setBuiltin(std::string_view n, const Value& v) {
    if (n == "nativePath") setNativePath(v.toString());
    else return EventDispatcher::setBuiltin(n, v);
    return true;
}

bool File::hasBuiltin(std::string_view n) const {
    return n == "nativePath" || n == "url" || n == "name" || n == "extension" || n == "exists" || n == "isDirectory" ||
           EventDispatcher::hasBuiltin(n);
}

}  // namespace rt
