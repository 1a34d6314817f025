#pragma once
// What the ad wall's column and a wardrobe panel's content share: a column
// dragged up and down under the finger. While pressed it follows the
// pointer's y frame by frame; on the release it glides to its rest: pulled
// down past its top it snaps back to the top, pushed up past the bottom it
// snaps back to the bottom, anywhere else it glides on by the last frame's
// step. The pixels moved since the press tell a tap from a drag.
#include <memory>

#include "rt/display/DisplayObject.h"

namespace marbek {

class DragScroll {
public:
    // The column's rest positions: its top at `top` when pulled down past 0;
    // a column whose top is above bottomTest - height comes back with its
    // bottom at bottomRest, or with its top at `top` when it is shorter than
    // bottomRest.
    struct Rests {
        double top;
        double bottomTest;
        double bottomRest;
    };

    // Where a released column at y, `height` high, whose last step was
    // speedY, comes to rest.
    static double restY(double y, double height, int speedY, const Rests& rests);

    // A press at the pointer's y starts a drag.
    void press(int pointerY);
    // One frame of a drag: the column moves by the pointer's step.
    void follow(int pointerY, rt::DisplayObject& column);
    // Ends the drag and glides the column to its rest over `seconds`.
    void release(const std::shared_ptr<rt::DisplayObject>& column, const Rests& rests, double seconds);
    // Ends the drag where the column stands.
    void cancel();

    bool dragging() const { return _isTouch; }
    // The pixels moved since the press (up and down both count).
    int moved() const { return _isMoved; }

private:
    bool _isTouch = false;
    int _isMoved = 0;
    int _touchY = 0;
    int _speedY = 0;
};

}  // namespace marbek
