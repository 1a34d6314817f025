#pragma once
// A fresh application folder under the system's temporary folder for the
// duration of a test: relative URLs resolve inside it. Also resets the loop
// (virtual clock at 0, no tasks) so each test starts from the same state.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/io/File.h"
#include "rt/system/Loop.h"

namespace ziptest {

class AppFolder {
public:
    AppFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "marbek-zip-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
        rt::Loop::instance().resetForTests();
        rt::File::setApplicationDirectory(path_);
    }
    ~AppFolder() {
        rt::Loop::instance().resetForTests();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const auto p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    }

    // Runs frames until `done` answers true or `frames` frames have run.
    template <class F>
    static bool pumpUntil(F done, int frames = 50) {
        for (int i = 0; i < frames && !done(); ++i) rt::Loop::instance().pump();
        return done();
    }
    static void pumpFrames(int frames) {
        for (int i = 0; i < frames; ++i) rt::Loop::instance().pump();
    }

private:
    std::string path_;
};

}  // namespace ziptest
