#pragma once
// The runtime's reader of library files. It trusts nothing: every count,
// index and reference is checked against the bytes, and the model read passes
// the same checks the writer runs (LibraryChecks.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "rt/files/LibraryModel.h"
#include "rt/files/SharedBytes.h"

namespace rt::lib {

// Whether the file's body is deflated (false for a stored body or bytes that
// are not a library).
bool bodyDeflated(const uint8_t* data, size_t size);

// True when the bytes start with the library magic.
bool isLibrary(const uint8_t* data, size_t size);

// The fixed header of a library file.
struct Header {
    uint16_t version = 0, flags = 0;
    uint32_t bodySize = 0;    // the body's size, inflated
    uint32_t crc = 0;         // of the inflated body
    uint32_t storedSize = 0;  // the bytes that follow the header
    bool deflated() const { return flags & 1; }
};
// Reads and checks the header against the file's size alone (magic, version,
// flags, the body's declared size against kMaxBodySize, the stored size and
// what deflate can give for it); a LibraryFormatError naming the fault. Cheap
// enough for any thread: nothing is inflated or summed.
Header readHeader(const uint8_t* data, size_t size);
// Reads and validates a library; a LibraryFormatError on any fault. The
// images' and sounds' bytes are copied out of `data`.
Library read(const uint8_t* data, size_t size);
// The same for a file held in memory: the images' and sounds' bytes stay
// where they lie and hold the file (or, for a deflated body, the inflated body).
Library read(const SharedBytes::Buffer& file);
// The file is mapped, not copied: the images and sounds read are views of
// the mapping and keep it.
Library readFile(const std::string& path);

}  // namespace rt::lib
