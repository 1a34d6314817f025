#pragma once
// How a rectangle is fitted into another (RectangleUtils::fit).
#include <string>

namespace marbek {

class ScaleModes {
public:
    ScaleModes() = delete;  // constants only

    static constexpr const char* NONE = "none";            // keep the size
    static constexpr const char* NO_BORDER = "noBorder";   // fill, cutting what sticks out
    static constexpr const char* SHOW_ALL = "showAll";     // show all, leaving bars

    static bool isValid(const std::string& scaleMode) {
        return scaleMode == NONE || scaleMode == NO_BORDER || scaleMode == SHOW_ALL;
    }
};

}  // namespace marbek
