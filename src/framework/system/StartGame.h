#pragma once
// The program's entry into the game, called once the runtime is up: puts the
// document on the stage, which starts the system.
#include <memory>

#include "rt/display/Stage.h"

namespace marbek {

class JDocument;

std::shared_ptr<JDocument> startGame(const std::shared_ptr<rt::Stage>& stage);

}  // namespace marbek
