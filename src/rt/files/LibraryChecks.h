#pragma once
// The checks every library passes, written or read: the writer never writes a
// file the reader would refuse, and the reader trusts no file.
#include <string>

#include "rt/files/LibraryModel.h"

namespace rt::lib {

// Checks a model (names unique, references resolve, counts and arguments
// right, no symbol containing itself, bounded expansion); a
// LibraryFormatError naming the first fault.
void validate(const Library& lib);

namespace detail {
// Refuses a damaged or invalid library: the checks and the reader word every
// fault they find this way.
[[noreturn]] void bad(const std::string& what);
}  // namespace detail

}  // namespace rt::lib
