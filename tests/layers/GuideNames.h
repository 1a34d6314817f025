#pragma once
// The guide's names against the tree. docs/ARCHITECTURE.md is only worth
// following while the functions and files it names are there, so every
// backticked name of code it gives is looked up:
//
// - a file path: `src/...`, `tests/...`, `bench/...`, `tools/...`, `fuzz/...`,
//   `assets/...`, or one relative to src/ (`rt/files/File.h`, `native/adnet`),
//   must be a file or folder, or a source file once ".h" or ".cpp" is added;
//   a path with a placeholder (`tests/<area>`) is checked up to it;
// - a bare `Name.h` or `Name.cpp` must be a file somewhere in the sources;
// - a `Class::member` or `ns::Class::member` (arguments and a chained call after
//   it are allowed: `Loop::instance().post`) resolves a pair of names at a
//   time: each name is declared directly in the body of a class, struct, enum
//   or namespace named by the one before it (not in a function body), or the
//   two are written qualified (`Class::member`) somewhere in code. Comments and
//   string literals do not count, nor a class only declared. Two classes of one
//   name in different namespaces are not told apart.
#include <filesystem>
#include <string>
#include <vector>

namespace marbek::testing {

struct StaleName {
    int line = 0;        // in the guide, from 1
    std::string name;    // the backticked text
    std::string reason;  // what was looked for
    std::string describe(const std::string& guideName) const;
};

// Every backticked name of code in `guide` that names nothing under `root`
// (the source checkout), in the order of the guide.
std::vector<StaleName> staleNames(const std::filesystem::path& guide, const std::filesystem::path& root);

}  // namespace marbek::testing
