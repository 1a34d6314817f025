/*
 * Creates the document and adds it to the stage, which starts the game's system.
 */
#include "framework/system/StartGame.h"

#include "framework/system/JDocument.h"

namespace marbek {

std::shared_ptr<JDocument> startGame(const std::shared_ptr<rt::Stage>& stage) {
    auto document = JDocument::create();
    stage->addChild(document);
    return document;
}

}  // namespace marbek
