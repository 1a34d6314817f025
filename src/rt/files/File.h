#pragma once
// A path on the local file system, and the program's two well-known folders.
//
//  applicationDirectory         where the program's files lie (the folder that
//                               holds "assets/"): set by setApplicationDirectory,
//                               else $MARBEK_APP_DIR, else the parent of
//                               $MARBEK_ASSETS, else the executable's folder.
//  applicationStorageDirectory  the program's private, writable folder: set by
//                               setStorageDirectory (the --storage option), else
//                               $XDG_DATA_HOME/marbek, else ~/.local/share/marbek.
//                               Created when first asked for.
#include <memory>
#include <string>
#include <vector>

#include "rt/core/EventDispatcher.h"

namespace rt {

class File : public EventDispatcher {
public:
    explicit File(std::string path = "");
    static std::shared_ptr<File> make(std::string path) { return std::make_shared<File>(std::move(path)); }

    std::string className() const override { return "File"; }
    bool isDynamic() const override { return false; }

    static std::shared_ptr<File> applicationDirectory();
    static std::shared_ptr<File> applicationStorageDirectory();
    static void setApplicationDirectory(const std::string& path);
    static void setStorageDirectory(const std::string& path);
    // Picks "--storage DIR" (or "--storage=DIR") out of a command line; true when found.
    static bool configureFromArgs(const std::vector<std::string>& args);
    // Forgets both folders, so the next use works them out again (tests).
    static void resetDirectories();

    const std::string& nativePath() const { return path_; }
    void setNativePath(const std::string& p);
    std::string url() const { return "file://" + path_; }
    std::string name() const;        // last path segment
    std::string extension() const;   // after the last dot of the name, or empty
    std::shared_ptr<File> parent() const;

    // A path relative to this one ("a/b", "../c"), or an absolute path as it is.
    std::shared_ptr<File> resolvePath(const std::string& path) const;

    bool exists() const;
    bool isDirectory() const;
    double size() const;  // bytes; IOError when missing
    // Creates the folder and every missing parent; IOError naming the path on failure.
    void createDirectory() const;
    void deleteFile() const;
    void deleteDirectory(bool deleteDirectoryContents = false) const;
    std::vector<std::shared_ptr<File>> getDirectoryListing() const;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    std::string path_;
};

using FilePtr = std::shared_ptr<File>;

// Joins and normalises two paths ("." and ".." folded, no trailing slash).
std::string joinPath(const std::string& base, const std::string& rel);

}  // namespace rt
