#pragma once
// The layers of src/ and who may include whom. Dependencies point down only:
//
//   rt  <  zip, tween, art  <  framework  <  bridges, native  <  services  <  game  <  app
//
// with framework/loading (the library loader, reused by the art generator)
// below the rest of the framework, art (the symbol catalogue) standing on
// nothing, native beside bridges (neither includes the other; main registers
// the native sides), and services reaching the bridges but never the native
// sides. Inside rt: core < system < display < io < media.
#include <filesystem>
#include <string>
#include <vector>

namespace marbek::testing {

struct Violation {
    std::string file;  // relative to the scanned root
    int line = 0;
    std::string include;     // as written
    std::string fromLayer, toLayer;
    std::string describe() const;
};

// The layer of a path relative to src/ ("rt/files/File.h" is "rt/files",
// "framework/loading/File.h" is "framework/loading", "game/ui/X.h" is "game");
// empty when it lies in no layer.
std::string layerOf(const std::string& relative);

// Whether a file of layer `from` may include one of layer `to`.
bool mayInclude(const std::string& from, const std::string& to);

// Every quoted #include of every source file under `root` (a src/ folder)
// that reaches a layer its file may not include. Includes relative to the
// file's own folder count as the layer they land in.
std::vector<Violation> check(const std::filesystem::path& root);

// The folders under `root` (paths relative to it, "game/flow") that reach
// themselves again through the includes of their files: each circle once, its
// folders sorted, with one include that makes each step. Layers say which way
// a dependency may point between the large parts; this says that, inside a
// part too, folders stand one above another and can be read bottom up.
struct FolderCircle {
    std::vector<std::string> folders;
    std::vector<std::string> steps;  // "file -> include", one per edge inside the circle
    std::string describe() const;
};
std::vector<FolderCircle> folderCircles(const std::filesystem::path& root);

}  // namespace marbek::testing
