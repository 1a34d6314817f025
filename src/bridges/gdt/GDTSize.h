#pragma once
// A GDT banner size in points (see BannerSize).
#include <memory>

#include "bridges/common/BannerSize.h"

namespace marbek {

class GDTSize : public BannerSize<GDTSize> {
public:
    static constexpr const char* CLASS_NAME = "GDTSize";
    using BannerSize::BannerSize;
};

using GDTSizePtr = std::shared_ptr<GDTSize>;

}  // namespace marbek
