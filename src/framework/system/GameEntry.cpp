#include "framework/system/GameEntry.h"

#include "rt/system/ResetStatic.h"

namespace marbek {

GameEntry::Hook GameEntry::createLogo;
GameEntry::Hook GameEntry::initGame;

namespace {

// A fresh start of the system runs without a game until one is installed.
const rt::ResetStatic resetsEntries{[] {
    GameEntry::createLogo = nullptr;
    GameEntry::initGame = nullptr;
}};

}  // namespace

}  // namespace marbek
