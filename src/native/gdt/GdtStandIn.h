#pragma once
// The desktop native side of the GDT ads extension, over the simulated ad
// network "gdt" (see native/adnet/AdNetworkStandIn.h): interstitials and
// banners drawn over the game, the screen size as "W_H" in pixels, and the
// more-apps page as a debug line.
namespace marbek::native {

void registerGdtNative();

}  // namespace marbek::native
