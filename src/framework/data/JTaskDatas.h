#pragma once
// The clothing tasks (data file "TASK"), with the task type and status
// numbers the task classes use. Start-up's load chain builds the table as
// soon as the file has arrived; a lookup before that builds it itself.
//
// A task record is a plain object with the fields id, taskName, taskType,
// scoreMax, clothesId, clothesIdMin, clothesIdMax, star (a text), money and
// describe1 to describe3. The table is marked as built before its text is
// parsed, so a text that is missing or not XML fails the build (or the first
// lookup) and leaves the table empty for the rest of the run.
#include <cstddef>
#include <memory>

#include "framework/data/KeyedTable.h"
#include "rt/core/Value.h"

namespace marbek {

class JTaskDatas {
public:
    JTaskDatas() = delete;  // a static table

    static constexpr int TASK_TYPE_CLOTHES = 1;

    static constexpr int TASK_STATUS_NOTACTIVATE = 0;
    static constexpr int TASK_STATUS_ACCEPTABLE = 1;
    static constexpr int TASK_STATUS_ACTIVATE = 2;
    static constexpr int TASK_STATUS_NOTCOMPLETE = 3;
    static constexpr int TASK_STATUS_COMPLETE = 4;

    // The largest task file the game reads.
    static constexpr size_t MAX_FILE_BYTES = 2u << 20;

    // Task records parsed (a repeated id counted again); valid after the first
    // lookup. Task ids run from 1 to this number.
    static int TASK_MAX_NUM;

    // The record of that id (the later of two records with one id); null when none.
    static std::shared_ptr<rt::Object> getTaskById(int t_id);

    // Builds the table from the stored text, once; throws what is wrong with
    // the text (the parse error of XMLAsset).
    static void initData();

    // Forgets the table (a fresh start of the system; tests).
    static void clear();

private:
    static KeyedTable<> _datas;
};

}  // namespace marbek
