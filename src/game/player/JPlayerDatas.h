#pragma once
// Where the model stands: the main screen reads the anchor from its art (the
// "rolePoint" marker) before play begins, and the model is placed there.
#include <memory>

#include "rt/display/Point.h"

namespace marbek {

class JPlayerDatas {
public:
    JPlayerDatas() = delete;  // a static record

    // The model's position on the role layer; null until the main screen sets
    // it, and again after every reset of the loop (JPlayerDatas.cpp).
    static std::shared_ptr<rt::Point> rolePoint;
};

}  // namespace marbek
