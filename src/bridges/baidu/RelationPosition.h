#pragma once
// Anchors of a Baidu banner on the screen (see BannerAnchor).
#include "bridges/common/BannerAnchor.h"

namespace marbek {

struct RelationPosition : BannerAnchor {};

}  // namespace marbek
