/*
 * Holds the page helpers shared by paged screens: page index arithmetic, sliding bars off and on,
 * clearing bars that have settled, masking the holder and hearing swipes on the stage. A screen
 * calls listenForSwipes on opening and stopListeningForSwipes with the returned stage on closing.
 * It passes each press and release x to swipeStep and wraps the result with wrapPage. It slides
 * the old and new bars, then calls clearSettled on its leaving bars until they are gone.
 */
#include "game/ui/base/BarPaging.h"

#include <cstdlib>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/TouchEvent.h"
#include "tween/ExtendedTween.h"

namespace marbek::barpaging {

// For example, 7 items give 1 and 10 items give 2, where page 2 is empty.
int lastPage(int itemCount) { return itemCount / PAGE_SIZE; }

int wrapPage(int t_pageIndex, int pages) {
    // With 3 pages, index 3 gives 0 and index -1 gives 2.
    if (pages <= 0 || t_pageIndex >= pages) return 0;
    if (t_pageIndex < 0) return pages - 1;
    return t_pageIndex;
}

void slide(int t_type, const std::vector<std::shared_ptr<rt::DisplayObject>>& t_arr) {
    // Any t_type other than 1 slides right.
    const double dx = t_type == 1 ? -SLIDE_DISTANCE : SLIDE_DISTANCE;
    for (const auto& obj : t_arr) {
        auto through = rt::Array::make({rt::Object::make({{"x", obj->x() + dx}, {"y", obj->y()}})});
        tween::ExtendedTween::to(obj, SLIDE_SECONDS, rt::Object::make({{"bezierThrough", through}}));
    }
}

void clearSettled(std::vector<LeavingBar>& bars) {
    // The walk runs backwards, so erasing an entry skips none of the rest.
    for (size_t i = bars.size(); i-- > 0;) {
        LeavingBar& entry = bars[i];
        // A bar goes on the first visit that finds it where the previous visit recorded it. The -1
        // start means a bar is first recorded, not removed, unless it stands at (-1, -1).
        if (entry.bar->x() == entry.x && entry.bar->y() == entry.y) {
            if (auto parent = entry.bar->parent()) parent->removeChild(entry.bar);
            bars.erase(bars.begin() + static_cast<long>(i));
        } else {
            entry.x = entry.bar->x();
            entry.y = entry.bar->y();
        }
    }
}

void maskToContent(const std::shared_ptr<rt::Sprite>& ctn) {
    // The content size is truncated; a width of 540.7 masks 540 pixels.
    const int w = static_cast<int>(ctn->width());
    const int h = static_cast<int>(ctn->height());
    if (w <= 0 || h <= 0) return;
    // One opaque pixel stretched over the content, unsmoothed: it clips
    // exactly as a sheet of the content's size would, and an opening of a
    // list fills no sheet of fresh memory.
    auto mask = rt::Bitmap::make(rt::BitmapData::make(1, 1, true, 0xFFFFFFFF), "auto", false);
    mask->setScaleX(w);
    mask->setScaleY(h);
    ctn->addChild(mask);
    ctn->setMask(mask);
}

int swipeStep(double pressX, double releaseX) {
    const int dx = rt::toInt32(releaseX - pressX);
    // For example, a release 35 px left of the press gives 1, and one 19 px right gives 0.
    if (std::abs(dx) < SWIPE_MIN) return 0;
    return dx < 0 ? 1 : -1;
}

std::weak_ptr<rt::Stage> listenForSwipes(const rt::DisplayObject& screen, bool touch, const rt::FunctionPtr& press,
                                         const rt::FunctionPtr& release) {
    auto stage = screen.stage();
    if (!stage) stage = rt::Stage::current();
    if (stage) {
        stage->addEventListener(touch ? rt::TouchEvent::TOUCH_BEGIN : rt::MouseEvent::MOUSE_DOWN, press);
        stage->addEventListener(touch ? rt::TouchEvent::TOUCH_END : rt::MouseEvent::MOUSE_UP, release);
    }
    return stage;
}

void stopListeningForSwipes(const std::weak_ptr<rt::Stage>& stage, const rt::FunctionPtr& press,
                            const rt::FunctionPtr& release) {
    auto s = stage.lock();
    if (!s) return;
    s->removeEventListener(rt::TouchEvent::TOUCH_BEGIN, press);
    // Both input kinds are removed because the caller need not know which one was listened for.
    s->removeEventListener(rt::TouchEvent::TOUCH_END, release);
    s->removeEventListener(rt::MouseEvent::MOUSE_DOWN, press);
    s->removeEventListener(rt::MouseEvent::MOUSE_UP, release);
}

std::shared_ptr<rt::Sprite> addHolder(rt::DisplayObjectContainer& screen) {
    auto holder = rt::Sprite::make();
    holder->setX(HOLDER_X);
    holder->setY(HOLDER_Y);
    screen.addChild(holder);
    return holder;
}

}  // namespace marbek::barpaging
