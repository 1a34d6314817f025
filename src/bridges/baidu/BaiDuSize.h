#pragma once
// A Baidu banner size in points (see BannerSize).
#include <memory>

#include "bridges/common/BannerSize.h"

namespace marbek {

class BaiDuSize : public BannerSize<BaiDuSize> {
public:
    static constexpr const char* CLASS_NAME = "BaiDuSize";
    using BannerSize::BannerSize;
};

using BaiDuSizePtr = std::shared_ptr<BaiDuSize>;

}  // namespace marbek
