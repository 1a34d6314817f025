#pragma once
// The common part of the two wardrobe panels: a narrow panel ("ClothingTypeCtn")
// that slides in from the right edge of the UI layer, a column of content
// that scrolls vertically under the finger and snaps back at its ends, and
// the outside touch that closes the panel.
//
// The owner (the main screen) keeps the panel and hands it a remove function
// in iniClothing. A panel never removes itself on a tap: it calls that
// function, and the owner then calls moveDispose(), which slides the panel
// out and deletes it.
#include <memory>

#include "framework/system/IUpdateFrame.h"
#include "framework/system/JAbsControl.h"
#include "game/ui/base/DragScroll.h"
#include "rt/core/Event.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

namespace marbek {

class JAbsClothing : public JAbsControl, public IUpdateFrame {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JAbsClothing)

public:
    static constexpr const char* PANEL_LIBRARY = "1_UI.swf";
    static constexpr const char* PANEL_NAME = "ClothingTypeCtn";
    static constexpr double SLIDE_SECONDS = 0.25;
    // The height of the viewport the content scrolls in, and the gap kept
    // above the content at rest.
    static constexpr double VIEW_HEIGHT = 960;
    static constexpr double TOP_GAP = 10;
    // A release after at most this many pixels of movement is a tap.
    static constexpr int TAP_MOVE_LIMIT = 9;
    static constexpr DragScroll::Rests RESTS{TOP_GAP, VIEW_HEIGHT, VIEW_HEIGHT};

    // Builds the panel on the UI layer just off its right edge and slides it
    // in by its own width; input is taken once it has arrived.
    virtual void iniClothing(const rt::FunctionPtr& t_removeFun = nullptr);
    // Slides the panel out to the right, then deletes it.
    virtual void moveDispose();
    // Removes the panel at once.
    void deleteMe() override;
    void updateFrame() override;

    // The panel clip; its width is how far the owner moves its own button
    // along with the panel.
    const std::shared_ptr<rt::Sprite>& model() const { return _model; }
    // The scrolled content.
    const std::shared_ptr<rt::Sprite>& content() const { return _ctn; }

    // Where released content of height t_height at t_y comes to rest: pulled
    // down past the top, or pushed up past the bottom of the viewport, it
    // snaps back to an edge; anywhere else it glides on by the last
    // frame's step t_speedY.
    static double restY(double t_y, double t_height, int t_speedY);

protected:
    virtual void moveComplete();
    virtual void outTouchEvent(rt::Event& evt);
    virtual void touchEvent_Brgin(rt::Event& evt);
    virtual void touchEvent_End(rt::Event& evt);
    virtual void removeListener();

    // A release that ends a press on the content which moved at most
    // TAP_MOVE_LIMIT pixels.
    bool isTap() const { return _drag.dragging() && _drag.moved() <= TAP_MOVE_LIMIT; }
    // Puts a transparent backing under the content, so that a press between
    // its buttons still lands on the content.
    void insertBacking();
    // The pointer's y in the content's parent (the panel clip): the content
    // moves in that space, whatever the scale of the layers above it.
    int pointerY() const;

    std::shared_ptr<rt::Sprite> _ctn;
    std::shared_ptr<rt::Sprite> _model;
    rt::FunctionPtr _removeFun;
    DragScroll _drag;

private:
    std::weak_ptr<rt::Stage> _stage;  // where the input subscriptions live
    bool _listening = false;
};

}  // namespace marbek
