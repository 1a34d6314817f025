/*
 * Keeps the one shared, never-destroyed list of native views drawn over the stage, and decides
 * which view, if any, gets each pointer event. add and remove reorder or prune views_. draw and
 * drawOnto paint a copy of that list from bottom to top. The pointer methods ask topmostAt who
 * takes a press. A press held by a view is tracked by captured_ (a weak reference) together with
 * capturing_, and a press left to the stage by stagePressed_. pointerDown resets both before it
 * chooses, pointerUp ends whichever is set, and the loop's reset handler clears everything.
 */
#include "NativeViewLayer.h"

#include <algorithm>

#include "rt/core/Guarded.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"

namespace rt {

namespace {

// Adapts NativeViewFunctions to NativeView; an empty draw, hitTest or tap function means no
// drawing, no hit and no tap.
class FunctionView : public NativeView {
public:
    explicit FunctionView(NativeViewFunctions f) : f_(std::move(f)) {}
    void draw(cairo_t* cr, int w, int h) override {
        if (f_.draw) f_.draw(cr, w, h);
    }
    bool hitTest(double x, double y) const override { return f_.hitTest && f_.hitTest(x, y); }
    bool modal() const override { return f_.modal; }
    void pointerDown(double x, double y) override { downInside_ = hitTest(x, y); }
    void pointerUp(double x, double y) override {
        // downInside_ is cleared before tap runs, so the view holds no half-finished press while
        // its handler executes.
        const bool tapped = downInside_ && hitTest(x, y);
        downInside_ = false;
        if (tapped && f_.tap) f_.tap(x, y);
    }

private:
    NativeViewFunctions f_;
    bool downInside_ = false;
};

}  // namespace

NativeViewPtr makeNativeView(NativeViewFunctions functions) {
    return std::make_shared<FunctionView>(std::move(functions));
}

NativeViewLayer& NativeViewLayer::instance() {
    // Never destroyed: views still shown at exit must not be torn down after
    // the text and native-extension state they use.
    static auto* layer = new NativeViewLayer();
    return *layer;
}

NativeViewLayer::NativeViewLayer() {
    // The layer is never destroyed, so this handler's captured pointer stays valid.
    Loop::instance().addResetHandler([this] { clear(); });
}

void NativeViewLayer::add(const NativeViewPtr& view) {
    if (!view) return;
    // Erasing first keeps each view in the list at most once, so re-adding a view moves it rather
    // than duplicating it.
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    views_.push_back(view);
}

void NativeViewLayer::remove(const NativeView* view) {
    views_.erase(std::remove_if(views_.begin(), views_.end(), [view](const NativeViewPtr& v) { return v.get() == view; }),
                 views_.end());
}

// A size of 0 or less, as before any setStageSize call, falls back to the device's screen.
int NativeViewLayer::stageWidth() const { return stageWidth_ > 0 ? stageWidth_ : currentDevice().screenWidth; }
int NativeViewLayer::stageHeight() const { return stageHeight_ > 0 ? stageHeight_ : currentDevice().screenHeight; }

bool NativeViewLayer::contains(const NativeView* view) const {
    return std::any_of(views_.begin(), views_.end(), [view](const NativeViewPtr& v) { return v.get() == view; });
}

void NativeViewLayer::clear() {
    views_.clear();
    captured_.reset();
    capturing_ = false;
    stagePressed_ = false;
}

void NativeViewLayer::draw(cairo_t* cr, int stageWidth, int stageHeight) {
    // Iterating a copy lets a view's draw add or remove views without invalidating the loop, and
    // the copy keeps each view alive until its draw returns.
    const std::vector<NativeViewPtr> snapshot = views_;
    for (const NativeViewPtr& v : snapshot) {
        // save and restore stop one view's matrix, clip or source from carrying over into the next
        // view.
        cairo_save(cr);
        guarded("native view draw", [&] { v->draw(cr, stageWidth, stageHeight); });
        cairo_restore(cr);
    }
}

void NativeViewLayer::drawOnto(cairo_surface_t* surface, int stageWidth, int stageHeight) {
    if (!surface || views_.empty()) return;
    cairo_surface_flush(surface);
    cairo_t* cr = cairo_create(surface);
    draw(cr, stageWidth, stageHeight);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

NativeViewPtr NativeViewLayer::topmostAt(double x, double y) const {
    // Walks from the top down, so the most recently added view wins; a modal view stops the walk
    // even where its hitTest is false, which hides every view beneath it.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        bool takes = false;
        // If modal or hitTest throws, takes stays false and the point falls through to the next
        // view down.
        guarded("native view hit test", [&] { takes = (*it)->modal() || (*it)->hitTest(x, y); });
        if (takes) return *it;
    }
    return nullptr;
}

bool NativeViewLayer::covers(double x, double y) const { return topmostAt(x, y) != nullptr; }

bool NativeViewLayer::pointerDown(double x, double y) {
    // A press that starts while another is held (a lost release) ends the old one.
    captured_.reset();
    capturing_ = false;
    NativeViewPtr view = topmostAt(x, y);
    if (!view) {
        stagePressed_ = true;
        return false;
    }
    stagePressed_ = false;
    captured_ = view;
    capturing_ = true;
    guarded("native view press", [&] { view->pointerDown(x, y); });
    return true;
}

bool NativeViewLayer::pointerMove(double x, double y) {
    // Every move of a captured press is swallowed, even after the view is removed; the contains
    // check keeps a removed view from hearing it.
    if (capturing_) {
        NativeViewPtr view = captured_.lock();
        if (view && contains(view.get())) guarded("native view move", [&] { view->pointerMove(x, y); });
        return true;
    }
    // A press the stage owns keeps its moves, even over a view that appeared meanwhile.
    if (stagePressed_) return false;
    // Hovering over a view (or anywhere under a modal one) is not the stage's.
    return covers(x, y);
}

bool NativeViewLayer::pointerUp(double x, double y) {
    if (capturing_) {
        NativeViewPtr view = captured_.lock();
        // The capture is cleared before the view is called, so the layer is already idle while the
        // view's handler runs.
        captured_.reset();
        capturing_ = false;
        if (view && contains(view.get())) guarded("native view release", [&] { view->pointerUp(x, y); });
        return true;
    }
    // A release with no capture ends any stage press and belongs to the stage.
    stagePressed_ = false;
    return false;
}

}  // namespace rt
