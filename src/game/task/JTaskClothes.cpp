/*
 * Compares the model's live outfit record with a snapshot taken when the task is received.
 * receiveTask deep-copies the outfit. initTask and getSaveData carry that snapshot as element 1 of
 * the save element, after the base status. checkTask counts the changed slots holding an item of
 * the series clothesId and turns the count into stars.
 */
#include "game/task/JTaskClothes.h"

#include <algorithm>

#include "framework/utils/Functions.h"
#include "framework/data/JClothingDatas.h"
#include "framework/system/JControlManager.h"
#include "game/player/JPlayerControl.h"

namespace marbek {

std::shared_ptr<rt::Object> JTaskClothes::initTask(int t_id, const rt::Value& t_data) {
    auto rec = JAbsTask::initTask(t_id, t_data);
    if (rec) {
        const rt::Value r(rec);
        _clothesId = r["clothesId"].toInt32();
        _clothesIdMin = r["clothesIdMin"].toInt32();
        _clothesIdMax = r["clothesIdMax"].toInt32();
    }
    // Element 1 is the snapshot; when it is not an array the snapshot is null, and checkTask reads
    // it as all holes.
    if (!t_data.isNullish()) _clothesPlayerList = t_data.at(1).asArray();
    return rec;
}

std::shared_ptr<rt::Array> JTaskClothes::getSaveData() {
    auto out = JAbsTask::getSaveData();
    // A null keeps element 1 present, so initTask always finds the snapshot at the same index.
    out->push(_clothesPlayerList ? rt::Value(_clothesPlayerList) : rt::Value::null());
    return out;
}

bool JTaskClothes::checkTask() {
    const auto now = wornClothes();
    int count = 0;
    const size_t n = now ? now->length() : 0;
    for (size_t i = 0; i < n; ++i) {
        const rt::Value worn = now->getIndex(i);
        // A missing snapshot (a damaged save) compares as an outfit of holes.
        const rt::Value before = _clothesPlayerList ? _clothesPlayerList->getIndex(i) : rt::Value();
        if (worn.looseEquals(before)) continue;
        // A slot emptied by an outfit reset, or holding an id the clothing
        // table no longer knows, holds nothing of the series.
        if (worn.isNullish()) continue;
        const auto rec = JClothingDatas::getClothingById(worn.toInt32());
        if (rec && rt::Value(rec)["clothesId"].toInt32() == _clothesId) ++count;
    }
    // A failed check returns before countScore, so the score of the last pass stays.
    if (count < _clothesIdMin) return false;
    if (_clothesIdMax <= 0) {
        countScore(5);
    } else {
        // Example: with clothesIdMax 4 and clothesIdMin 2, a count of 3 gives 3 / 4 * 5 = 3.75,
        // cut to 3 stars. A count of 6 is capped at 4 and gives 5.
        const double part = static_cast<double>(std::min(count, _clothesIdMax)) / _clothesIdMax * 5;
        countScore(static_cast<int>(part));
    }
    return true;
}

void JTaskClothes::receiveTask() {
    JAbsTask::receiveTask();
    const auto now = wornClothes();
    // A deep copy, because the live record changes in place; sharing it would make every slot
    // compare equal.
    _clothesPlayerList = now ? Functions::deepClone(rt::Value(now)).asArray() : rt::Array::make();
}

std::shared_ptr<rt::Array> JTaskClothes::wornClothes() { return _crtl->PlayerControl()->clothesId(); }

}  // namespace marbek
