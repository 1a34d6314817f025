#include "game/player/JPlayerDatas.h"

#include "rt/system/ResetStatic.h"

namespace marbek {

std::shared_ptr<rt::Point> JPlayerDatas::rolePoint;

namespace {

// A fresh start of the system has not read the model's anchor yet.
const rt::ResetStatic resetsRolePoint{[] { JPlayerDatas::rolePoint = nullptr; }};

}  // namespace

}  // namespace marbek
