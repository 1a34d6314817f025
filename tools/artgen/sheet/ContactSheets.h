#pragma once
// Contact sheets for review: every symbol of every library, drawn from the
// library models themselves, plus mock-ups of the screens put together the
// way the game assembles them.
#include <string>

#include "libs/Libraries.h"

namespace artgen {

void writeContactSheets(const ArtSet& art, const std::string& dir);

}  // namespace artgen
