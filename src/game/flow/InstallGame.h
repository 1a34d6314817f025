#pragma once
// Hands the game flow to start-up: the splash logo once the display layers
// stand, the services and the load chains once the settings and texts are in.
// Called from main before the game starts.
namespace marbek {

void installGame();

}  // namespace marbek
