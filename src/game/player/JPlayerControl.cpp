/*
 * Creates the dressable model and keeps its outfit record. initPlayer builds the model clip from
 * the model library and adds it to the role layer at the stored anchor. It stops the model's
 * parts, then dresses it from the saved LOCAL_DATA_PLAYER array or, with no save, from the
 * INITCLOTHES setting. Outfit changes during play go through changeClothing, which writes the
 * record and toggles the model's frames through toggleTypeFrame. reset and saveRecord persist the
 * record, and moveIn and moveOut tween the model sideways.
 */
#include "game/player/JPlayerControl.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/data/JGameConfig.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerDatas.h"
#include "game/player/ModelLayers.h"
#include "rt/core/Trace.h"
#include "tween/ExtendedTween.h"

namespace marbek {

std::shared_ptr<JPlayerControl> JControlManager::PlayerControl() { return getObject<JPlayerControl>(); }

void JPlayerControl::initPlayer() {
    // A class that is not a MovieClip leaves _model null and throws error 1009 below.
    _model = _crtl->LoadControl()->getClassByName(MODEL_LIBRARY, MODEL_NAME).as<rt::MovieClip>();
    if (!_model) throw rt::TypeError("The model library holds no model clip", 1009);
    _crtl->CtnControl()->roleLayer()->addChild(_model);
    if (JPlayerDatas::rolePoint) {
        _model->setX(JPlayerDatas::rolePoint->x);
        _model->setY(JPlayerDatas::rolePoint->y);
    }
    // Children that are not MovieClips are skipped; each MovieClip part is stopped on the frame it
    // shows.
    for (int i = _model->numChildren() - 1; i >= 0; --i)
        if (auto part = std::dynamic_pointer_cast<rt::MovieClip>(_model->getChildAt(i))) part->stop();

    _clothesId = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_PLAYER).asArray();
    if (_clothesId) {
        // Walk a copy: changeClothing writes into the record it reads.
        const std::vector<rt::Value> worn = _clothesId->toVector();
        for (size_t type = 0; type < worn.size(); ++type) {
            const int id = worn[type].toInt32();
            // Index is the clothing type and value the item id. An id of 0 is a hole and is
            // skipped, and nothing is saved while restoring.
            if (id != 0) changeClothing(static_cast<int>(type), id, false);
        }
        // A saved record, even an empty one, means the initial clothes are never applied again.
        return;
    }
    _clothesId = rt::Array::make();
    auto bag = _crtl->BagControl();
    for (const std::string& text : JGameConfig::INITCLOTHES()) {
        const int id = rt::Value(text).toInt32();
        auto item = bag->getClothing(id);
        if (!item) {
            // A settings list naming clothes the player does not own (an empty
            // list gives one such id) must not stop the game from starting.
            rt::logError("The initial outfit names clothing " + text + ", which the bag does not hold; skipped");
            continue;
        }
        // Recorded under the item's own clothing type, not under its position in the settings
        // list.
        changeClothing(item->clothingType(), item->id(), false);
    }
}

void JPlayerControl::changeClothing(int t_type, int t_value, bool t_isSave) {
    // Made on demand, so a change before initPlayer still has a record to write into.
    if (!_clothesId) _clothesId = rt::Array::make();
    // A negative type records nothing, though the model is still toggled below.
    if (t_type >= 0) _clothesId->setIndex(static_cast<size_t>(t_type), rt::Value(t_value));
    auto item = _crtl->BagControl()->getClothing(t_value);
    // The id is already recorded here; an item the bag does not hold returns before the save.
    if (!item) return;
    // A toggle, not a set: choosing the same item twice takes it off while the record still holds
    // its id.
    if (_model) toggleTypeFrame(*_model, t_type, item->frame());
    if (t_isSave) saveRecord();
}

void JPlayerControl::reset() {
    if (_model)
        for (int i = _model->numChildren() - 1; i >= 0; --i)
            if (auto part = std::dynamic_pointer_cast<rt::MovieClip>(_model->getChildAt(i))) part->gotoAndStop(1);
    // A new array rather than clearing in place, so a holder of the old record keeps its contents.
    _clothesId = rt::Array::make();
    saveRecord();
}

void JPlayerControl::saveRecord() { _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_PLAYER, rt::Value(_clothesId)); }

void JPlayerControl::slideBy(double dx) {
    if (!_model) return;
    // Example: moveIn with the model at x 300 tweens it along a bezier through (250, y) over
    // SLIDE_SECONDS.
    auto point = rt::Object::make({{"x", _model->x() + dx}, {"y", _model->y()}});
    tween::ExtendedTween::to(rt::Value(_model), SLIDE_SECONDS,
                             rt::Value(rt::Object::make({{"bezierThrough", rt::Value(rt::Array::make({rt::Value(point)}))}})));
}

void JPlayerControl::moveIn() { slideBy(-SLIDE_DISTANCE); }

void JPlayerControl::moveOut() { slideBy(SLIDE_DISTANCE); }

}  // namespace marbek
