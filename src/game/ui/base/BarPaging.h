#pragma once
// Paging by swipes, for every screen that turns pages: a horizontal swipe of
// 20 pixels or more anywhere on the stage turns the page, wrapping both ways,
// and what leaves the page is taken off the display list once it has come to
// rest. The task list and the achievement list (PagedBarList) also share their
// page's look: up to five bars in a masked holder, the old bars sliding out
// 540 pixels while the new ones slide in. The shop pages its own grid of
// cells with the same swipes, wrap and clearing.
#include <memory>
#include <vector>

#include "rt/core/Function.h"
#include "rt/core/Value.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

namespace marbek::barpaging {

inline constexpr int PAGE_SIZE = 5;
inline constexpr double HOLDER_X = 50;
inline constexpr double HOLDER_Y = 100;
inline constexpr double BAR_GAP = 10;
inline constexpr double SLIDE_DISTANCE = 540;
inline constexpr double SLIDE_SECONDS = 0.5;
inline constexpr int SWIPE_MIN = 20;

// The page shown for a wanted index out of `pages`, wrapping both ways: below
// 0 gives the last page, past the last gives page 0 (and no pages gives 0).
int wrapPage(int t_pageIndex, int pages);
// The index of the last page of bars for itemCount items. With itemCount a
// multiple of the page size the last page is an empty one.
int lastPage(int itemCount);

// Slides every object 540 pixels left (t_type 1) or right (t_type 2) along a
// path through its destination, over half a second.
void slide(int t_type, const std::vector<std::shared_ptr<rt::DisplayObject>>& t_arr);

// One bar (or cell) on its way off the page: where it stood at the last frame.
struct LeavingBar {
    std::shared_ptr<rt::DisplayObject> bar;
    double x = -1;
    double y = -1;
};

// Visits the leaving bars from the last to the first: a bar that has not
// moved since the previous visit is taken off its parent and dropped;
// the others have their position recorded.
void clearSettled(std::vector<LeavingBar>& bars);

// Masks the holder with an opaque bitmap the size of its content as laid
// out now. An empty holder gets no mask (there is nothing to clip, and a
// bitmap cannot be of no size).
void maskToContent(const std::shared_ptr<rt::Sprite>& ctn);

// A swipe may start and end anywhere on the screen, so the list hears the
// press and the release on the stage (the screen's own, or the current one
// while the screen is not on it yet): touches or the mouse, as the platform
// takes them. Answers the stage listened on.
std::weak_ptr<rt::Stage> listenForSwipes(const rt::DisplayObject& screen, bool touch, const rt::FunctionPtr& press,
                                         const rt::FunctionPtr& release);
// Takes both listeners off the stage, whichever kind of input they heard.
void stopListeningForSwipes(const std::weak_ptr<rt::Stage>& stage, const rt::FunctionPtr& press,
                            const rt::FunctionPtr& release);

// An empty holder for the bars at its place on the screen, added to it.
std::shared_ptr<rt::Sprite> addHolder(rt::DisplayObjectContainer& screen);

// The swipe's page step for a press at pressX and a release at releaseX:
// +1 (next page, the finger moved left), -1 (previous page), or 0 for a
// movement under 20 pixels.
int swipeStep(double pressX, double releaseX);

}  // namespace marbek::barpaging
