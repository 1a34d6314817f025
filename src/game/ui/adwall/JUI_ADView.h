#pragma once
// The ad wall: a column of cross-promotion bars, one per campaign 1 to
// MAX_ADS of the campaign controller, each a picture downloaded from its
// campaign (all at once). The wall is built off the left edge and slides in
// with the first picture that arrives, over a half-transparent backdrop. A
// campaign flagged as full view shows instead as one picture over the whole
// wall, with a close button; the column then takes no presses.
//
// The column scrolls by dragging and snaps back to its rest positions on the
// release. A tap (a release after at most 9 px of movement) on a bar with a
// link logs "AdLink", pings the bar counter and opens the link; a tap on the
// full view opens its link and pings the banner counter. Only http and https
// links are opened; any other is reported on standard error, not counted.
// The wall stays open after a link; "btn_back" (or the full view's close
// button) closes it.
//
// A count below 1 closes the wall at once; a missing campaign record is
// skipped (the others still show).
#include <memory>
#include <string>
#include <vector>

#include "game/ui/base/JAbsUIControl.h"
#include "game/ui/base/DragScroll.h"
#include "rt/core/Event.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/display/Stage.h"

namespace marbek {

class File;

class JUI_ADView : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_ADView)

public:
    static constexpr const char* AD_VIEW = "ADView";
    static constexpr double OFF_SCREEN_X = -640;
    static constexpr double SLIDE_IN_SECONDS = 1;
    static constexpr double SNAP_SECONDS = 0.25;
    static constexpr double BAR_GAP = 10;
    static constexpr int TAP_SLOP = 9;
    // The column's rest positions: its top at REST_TOP; a column pulled up
    // past BOTTOM_TEST - height comes back with its bottom at BOTTOM_REST.
    static constexpr double REST_TOP = 70;
    static constexpr double BOTTOM_TEST = 765;
    static constexpr double BOTTOM_REST = 788;
    static constexpr DragScroll::Rests RESTS{REST_TOP, BOTTOM_TEST, BOTTOM_REST};

    // One bar of the column, from one campaign record.
    struct ADBar {
        int name = 0;  // the campaign id
        double width = 0, height = 0;
        std::string url;  // empty: not tappable
        bool fullView = false;
        std::shared_ptr<rt::MovieClip> mc;  // "sbtn_" + id
        std::shared_ptr<File> file;         // the picture's download
    };

    void initUI(const std::string& t_name) override;
    void updateFrame() override;
    void deleteMe() override;
    void event_btn_back();

    MARBEK_UI_HANDLERS(JUI_ADView, JAbsUIControl, MARBEK_HANDLER(event_btn_back))

    // Where a column at t_y, t_height high, whose last step was t_speedY,
    // comes to rest after a release.
    static double restY(double t_y, double t_height, int t_speedY);

    // What tests and the game look at.
    const std::vector<std::shared_ptr<ADBar>>& adList() const { return _adList; }
    const std::shared_ptr<rt::DisplayObjectContainer>& column() const { return _ctn; }
    const std::shared_ptr<rt::Shape>& backdrop() const { return _bg; }
    bool isFullView() const { return _isFullView; }

private:
    void createAdShow();
    std::shared_ptr<ADBar> createADBar(const std::shared_ptr<rt::Object>& t_obj);
    void imageArrived(const std::shared_ptr<ADBar>& t_bar);
    void showFullView(const std::shared_ptr<ADBar>& t_bar, const std::shared_ptr<rt::Bitmap>& t_picture);
    void slideIn();
    void touchEvent_Brgin(rt::Event& evt);
    void touchEvent_End(rt::Event& evt);
    void fullViewEnd(rt::Event& evt);
    // Opens an http or https link; anything else is reported and refused.
    bool openLink(const std::string& t_url, const std::string& t_counter);
    std::shared_ptr<ADBar> barOf(int t_id) const;
    int pointerY() const;

    std::vector<std::shared_ptr<ADBar>> _adList;
    std::shared_ptr<rt::DisplayObjectContainer> _ctn;
    DragScroll _drag;
    // A black sheet over the frame, drawn as a rectangle: no pixels of its own to fill.
    std::shared_ptr<rt::Shape> _bg;
    bool _isFullView = false;
    std::shared_ptr<ADBar> _fullViewBar;
    std::weak_ptr<rt::Stage> _stage;
};

}  // namespace marbek
