/*
 * Saves pictures to the album folder as PNG files and answers the built-in support queries.
 * addBitmapData checks its argument and copies the pixels at once. It then posts the writing to
 * the loop, so the file and the complete or error event come on a later turn. The folder is
 * resolved on that turn, from the storage option or else the desktop pictures folder.
 */
#include "CameraRoll.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Options.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/core/Trace.h"
#include "rt/system/Date.h"
#include "rt/system/ErrorEvent.h"
#include "rt/system/Loop.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string home() {
    const char* h = std::getenv("HOME");
    // An unset or empty HOME falls back to the working folder.
    return h && *h ? h : ".";
}

// XDG_PICTURES_DIR from the user's user-dirs.dirs, as desktops write it.
std::string picturesFolder() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome = cfg && *cfg ? cfg : home() + "/.config";
    std::ifstream f(configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(f, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        // Surrounding quotes are stripped and a leading $HOME is expanded. Only an absolute result
        // is taken; otherwise the search goes on, ending at home()/Pictures.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = home() + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return home() + "/Pictures";
}

std::string timeStamp() {
    // Date::now() divided by 1000 gives the seconds for the local-time stamp in the file name.
    const std::time_t t = static_cast<std::time_t>(Date::now() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &tm);
    return buf;
}

}  // namespace

std::string CameraRoll::albumDirectory() {
    const std::string& storage = Options::current().storage;
    if (!storage.empty()) return (fs::path(storage) / "album").string();
    return (fs::path(picturesFolder()) / "Marbek").string();
}

void CameraRoll::addBitmapData(const BitmapDataPtr& bitmap) {
    if (!bitmap) throw TypeError("Parameter bitmapData must be non-null.", 2007);
    if (bitmap->disposed()) throw ArgumentError("Invalid BitmapData.", 2015);
    // The picture as it is now: the caller may change or dispose it at once.
    ArgbImage copy;
    copy.width = bitmap->width();
    copy.height = bitmap->height();
    copy.pixels.assign(bitmap->data(), bitmap->data() + size_t(copy.width) * copy.height);
    // The posted task holds a shared reference, so the object lives until its event is dispatched.
    auto self = std::static_pointer_cast<CameraRoll>(shared_from_this());
    Loop::instance().post([self, copy = std::move(copy)] {
        const fs::path dir = albumDirectory();
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::string error;
        std::string path;
        if (ec) {
            error = "cannot make the album folder " + dir.string() + ": " + ec.message();
        } else {
            const std::string stem = "Marbek_" + timeStamp();
            path = (dir / (stem + ".png")).string();
            // An existing name gets a numbered suffix: stem.png, then stem_2.png, stem_3.png and
            // so on.
            for (int n = 2; fs::exists(path); ++n) path = (dir / (stem + "_" + std::to_string(n) + ".png")).string();
            try {
                image::writePngFile(path, copy.ref());
            } catch (const std::exception& e) {
                error = e.what();
                // Clearing the path marks the failure for the check below, which reports error
                // code 2038.
                path.clear();
            }
        }
        if (path.empty()) {
            logError("photo album: " + error);
            self->dispatchEvent(std::make_shared<ErrorEvent>(ErrorEvent::ERROR, false, false, error, 2038));
            return;
        }
        traceLine("photo album: saved " + path);
        self->lastSaved_ = path;
        self->dispatchEvent(Event::COMPLETE);
    });
}

bool CameraRoll::getBuiltin(std::string_view name, Value& out) const {
    // The two support flags are answered here; any other name goes to EventDispatcher.
    if (name == "supportsAddBitmapData") out = true;
    else if (name == "supportsBrowseForImage") out = false;
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool CameraRoll::hasBuiltin(std::string_view name) const {
    return name == "supportsAddBitmapData" || name == "supportsBrowseForImage" || EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
