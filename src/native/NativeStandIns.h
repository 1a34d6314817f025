#pragma once
// Registers the native side of every extension id this program carries: the
// game's own ad extension and the desktop stand-ins for the vendor and OS
// services. Called once from main, before the game starts.
namespace marbek {

void registerNativeStandIns();

}  // namespace marbek
