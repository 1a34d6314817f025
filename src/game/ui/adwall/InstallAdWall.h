#pragma once
// Hands the ad wall and the close-button picture to the campaign service,
// which sits below the game and cannot build the game's screens itself.
// Called once by installGame().
namespace marbek {

void installAdWall();

}  // namespace marbek
