#pragma once
// Anchors of a GDT banner on the screen (see BannerAnchor).
#include "bridges/common/BannerAnchor.h"

namespace marbek {

struct GDTPosition : BannerAnchor {};

}  // namespace marbek
