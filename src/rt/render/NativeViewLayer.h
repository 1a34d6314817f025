#pragma once
// Native views: what a native side puts on screen over the game (an alert, a
// compose sheet, an ad). They stand in for the device's own windows, so they
// live outside the display list: the runtime draws them above the stage, in
// the order they were added (the last one on top), in the window and in
// screenshots, and offers every pointer press to them before the stage.
//
// Input rules:
//  - A press goes to the topmost view that is modal or whose hitTest covers
//    the point; that view then gets the moves and the release of the same
//    press (even outside it), and the stage sees none of them.
//  - A modal view takes every press, wherever it lands: taps outside its
//    buttons are swallowed, the game beneath cannot be touched.
//  - A press nobody takes goes to the stage, and so do its moves and its
//    release, even if a view appeared meanwhile (so the stage never keeps a
//    press that never ends).
//  - Views may be added or removed from inside their own handlers; a view
//    removed while it holds a press hears nothing more of it.
//
// Everything runs on the runtime's one thread. A view that throws while
// drawing or handling input is logged and the others go on.
#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

namespace rt {

class NativeView {
public:
    virtual ~NativeView() = default;

    // Draws the view; the context's space is the stage's pixels.
    virtual void draw(cairo_t* cr, int stageWidth, int stageHeight) = 0;
    // Whether a press at (x, y) is this view's.
    virtual bool hitTest(double x, double y) const { (void)x, (void)y; return false; }
    // A modal view takes every press.
    virtual bool modal() const { return false; }

    // The press this view took, its moves and its release (stage coordinates).
    virtual void pointerDown(double x, double y) { (void)x, (void)y; }
    virtual void pointerMove(double x, double y) { (void)x, (void)y; }
    virtual void pointerUp(double x, double y) { (void)x, (void)y; }
};

using NativeViewPtr = std::shared_ptr<NativeView>;

// A view made of functions, for simple overlays: `tap` is called on a release
// when the press and the release both fell inside the view.
struct NativeViewFunctions {
    std::function<void(cairo_t*, int, int)> draw;
    std::function<bool(double, double)> hitTest;
    std::function<void(double, double)> tap;
    bool modal = false;
};
NativeViewPtr makeNativeView(NativeViewFunctions functions);

class NativeViewLayer {
public:
    static NativeViewLayer& instance();

    // Puts the view on top (a view already shown moves to the top).
    void add(const NativeViewPtr& view);
    // Takes the view off; unknown views are ignored.
    void remove(const NativeView* view);
    void remove(const NativeViewPtr& view) { remove(view.get()); }
    bool contains(const NativeView* view) const;
    // Removes every view (tests; the runtime's reset does it too).
    void clear();

    // The stage's size in pixels, for views that lay themselves out before
    // they are first drawn (the runtime sets it; else the device's screen).
    void setStageSize(int width, int height) { stageWidth_ = width, stageHeight_ = height; }
    int stageWidth() const;
    int stageHeight() const;

    // Bottom to top.
    const std::vector<NativeViewPtr>& views() const { return views_; }
    bool empty() const { return views_.empty(); }

    // Draws every view, bottom to top, over what the context holds.
    void draw(cairo_t* cr, int stageWidth, int stageHeight);
    // Draws the views onto an image surface (flushing and marking it dirty).
    void drawOnto(cairo_surface_t* surface, int stageWidth, int stageHeight);

    // Pointer input in stage coordinates; true when a view took it (the stage
    // must not see it), false when it belongs to the stage.
    bool pointerDown(double x, double y);
    bool pointerMove(double x, double y);
    bool pointerUp(double x, double y);
    // True when a press at (x, y) would be taken by a view (wheel and hover).
    bool covers(double x, double y) const;

private:
    NativeViewLayer();
    NativeViewPtr topmostAt(double x, double y) const;

    std::vector<NativeViewPtr> views_;
    std::weak_ptr<NativeView> captured_;
    bool capturing_ = false;      // a view took the press in progress
    bool stagePressed_ = false;   // the stage has the press in progress
    int stageWidth_ = 0, stageHeight_ = 0;
};

}  // namespace rt
