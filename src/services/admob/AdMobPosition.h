#pragma once
// Anchor codes of a banner: a 3 x 3 grid, row by row from the top (the same
// numbering as the other networks' banners).
#include "bridges/common/BannerAnchor.h"

namespace marbek {

struct AdMobPosition : BannerAnchor {};

}  // namespace marbek
