#pragma once
// The build-time writer of library files: the model, checked, in the bytes
// docs/library-format.md describes.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/files/LibraryModel.h"

namespace rt::lib {

// How the body is kept in the file. Pictures and sounds inside a library are
// compressed already, so deflating a body often saves a few percent and
// costs an inflate at every load: WhereItPays deflates only when that saves
// at least a tenth of the body, and stores it otherwise.
enum class Body { Deflated, Stored, WhereItPays };
constexpr double kWorthwhileSaving = 0.10;

// The file's bytes. The body is zlib-compressed unless compress is false.
std::vector<uint8_t> write(const Library& lib, bool compress = true);
std::vector<uint8_t> write(const Library& lib, Body body);
// Writes the file atomically (a temporary beside it, then renamed).
void writeFile(const Library& lib, const std::string& path, bool compress = true);
void writeFile(const Library& lib, const std::string& path, Body body);

}  // namespace rt::lib
