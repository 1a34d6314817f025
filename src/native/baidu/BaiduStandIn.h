#pragma once
// The desktop native side of the Baidu ads extension, over the simulated ad
// network "baidu" (see native/adnet/AdNetworkStandIn.h): interstitials and
// banners drawn over the game, the offer wall as a debug line, and a points
// balance kept for the run.
namespace marbek::native {

void registerBaiduNative();

}  // namespace marbek::native
