/*
 * Gives names to the numeric key codes carried in KeyboardEvent's keyCode, so game and window code
 * compare against a named constant rather than a bare number. The struct holds only constants.
 */
#pragma once
// Key codes the game and the window use.
#include <cstdint>

namespace rt {

struct Keyboard {
    static constexpr uint32_t BACK = 16777238;  // the Android back key
    static constexpr uint32_t MENU = 16777234;
    static constexpr uint32_t SEARCH = 16777247;
    static constexpr uint32_t BACKSPACE = 8;
    static constexpr uint32_t TAB = 9;
    static constexpr uint32_t ENTER = 13;
    static constexpr uint32_t SHIFT = 16;
    static constexpr uint32_t CONTROL = 17;
    static constexpr uint32_t ESCAPE = 27;
    static constexpr uint32_t SPACE = 32;
    static constexpr uint32_t LEFT = 37;
    static constexpr uint32_t UP = 38;
    static constexpr uint32_t RIGHT = 39;
    static constexpr uint32_t DOWN = 40;
    static constexpr uint32_t DELETE_KEY = 46;
};

}  // namespace rt
