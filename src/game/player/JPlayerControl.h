#pragma once
// The model (reached as _crtl->PlayerControl()): the figure on the role layer
// that the player dresses. It puts items on and takes them off by moving the
// model's clips of the item's type to the item's frame, remembers per type
// the item last chosen, keeps that record in the save file under
// "LOCAL_DATA_PLAYER", and slides the model aside while the wardrobe panels
// are open.
#include <memory>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"
#include "rt/display/MovieClip.h"

namespace marbek {

class JPlayerControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JPlayerControl)

public:
    static constexpr const char* MODEL_LIBRARY = "2_Model.swf";
    static constexpr const char* MODEL_NAME = "ModelView";
    static constexpr double SLIDE_DISTANCE = 50;
    static constexpr double SLIDE_SECONDS = 0.5;

    // Places the model of the model library at JPlayerDatas::rolePoint and
    // dresses it in the saved outfit, or, in a new game, in the initial
    // clothes. Saves nothing. Called once, when play begins.
    virtual void initPlayer();
    // Shows the owned item t_value of type t_type, or takes it off when the
    // model already shows it; the record keeps t_value either way (so a taken
    // off item is worn again after a restart). Saves the record unless
    // t_isSave is false. An item the bag does not hold is recorded, not shown.
    virtual void changeClothing(int t_type, int t_value, bool t_isSave = true);
    // Takes everything off and saves an empty record.
    virtual void reset();
    // Slide the model SLIDE_DISTANCE pixels left (the panels open) or right.
    virtual void moveIn();
    virtual void moveOut();

    // The live record, indexed by clothing type: an item id or a hole. Copy
    // it before keeping it.
    const std::shared_ptr<rt::Array>& clothesId() const { return _clothesId; }
    // The model clip on the role layer; null before initPlayer.
    const std::shared_ptr<rt::MovieClip>& model() const { return _model; }

private:
    void slideBy(double dx);
    void saveRecord();

    std::shared_ptr<rt::MovieClip> _model;
    std::shared_ptr<rt::Array> _clothesId;
};

}  // namespace marbek
