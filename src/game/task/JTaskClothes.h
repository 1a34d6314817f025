#pragma once
// The clothing task: accepted with a snapshot of the outfit the model wears,
// passed when enough clothing slots have since changed to an item of the
// task's clothing series, scored from 0 to 5 stars by how many did.
#include <memory>

#include "game/task/JAbsTask.h"
#include "rt/core/Value.h"

namespace marbek {

class JTaskClothes : public JAbsTask {
    MARBEK_CLASS("com.vornis.marbek.ctrl.task", JTaskClothes)

public:
    // The base fields, then the series numbers and, from t_data, the snapshot.
    std::shared_ptr<rt::Object> initTask(int t_id, const rt::Value& t_data) override;
    // [status, snapshot or null].
    std::shared_ptr<rt::Array> getSaveData() override;
    // Counts the worn slots that differ from the snapshot and hold an item of
    // the series. Too few: false, the score stays. Enough: the score becomes
    // int(min(count, clothesIdMax) / clothesIdMax * 5) and the answer is true;
    // a series whose full count is not positive gives 5 stars to a pass.
    bool checkTask() override;
    // Running, with a private copy of the outfit worn now as the snapshot.
    void receiveTask() override;

    int clothesId() const { return _clothesId; }
    int clothesIdMin() const { return _clothesIdMin; }
    int clothesIdMax() const { return _clothesIdMax; }
    const std::shared_ptr<rt::Array>& clothesPlayerList() const { return _clothesPlayerList; }

private:
    // The live worn-clothes record of the model (index: clothing type).
    std::shared_ptr<rt::Array> wornClothes();

    int _clothesId = 0;
    int _clothesIdMax = 0;
    int _clothesIdMin = 0;
    std::shared_ptr<rt::Array> _clothesPlayerList;
};

}  // namespace marbek
