#pragma once
// The model package "2_Model.zip": a zip archive whose first entry is the
// model's art library with every byte scrambled as (b + C) mod 256. The build
// writes it (packModelPackage); JEncryptFile reads it back. C lives here only,
// so the two sides cannot drift apart.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rt/files/ByteArray.h"

namespace marbek {

// The package format's scramble constant C.
inline constexpr uint8_t MODEL_SCRAMBLE_CONSTANT = 0x5B;
inline constexpr const char* MODEL_PACKAGE_NAME = "2_Model.zip";
inline constexpr const char* MODEL_LIBRARY_NAME = "2_Model.swf";

inline uint8_t scrambleModelByte(uint8_t b) { return static_cast<uint8_t>(b + MODEL_SCRAMBLE_CONSTANT); }
inline uint8_t unscrambleModelByte(uint8_t b) { return static_cast<uint8_t>(b - MODEL_SCRAMBLE_CONSTANT); }

std::vector<uint8_t> scrambleModelBytes(std::span<const uint8_t> library);
std::vector<uint8_t> unscrambleModelBytes(std::span<const uint8_t> scrambled);
// Writes the unscrambled form of `scrambled` to `out` (as long, or longer);
// `out` may be `scrambled` itself.
void unscrambleModelBytes(std::span<const uint8_t> scrambled, uint8_t* out);

// The package's bytes: one entry named entryName holding the scrambled
// library, deflated unless `deflate` is false.
rt::ByteArrayPtr packModelPackage(std::span<const uint8_t> library, bool deflate = true,
                                  const std::string& entryName = MODEL_LIBRARY_NAME);
// Reads the library file at libraryPath and writes the package to
// packagePath (atomically). Throws rt::IOError naming the path that failed.
void writeModelPackage(const std::string& libraryPath, const std::string& packagePath, bool deflate = true);

}  // namespace marbek
