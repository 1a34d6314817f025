#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Each object gets its own folder, so tests may
// run side by side.
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace marbek::testing {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "marbek-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file (its folders made as needed) and answers its path.
    std::string write(const std::string& name, std::string_view text) const;
    std::string write(const std::string& name, std::span<const uint8_t> bytes) const;

private:
    std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string readText(const std::string& path);

}  // namespace marbek::testing
