#pragma once
// The achievements (data file "ACHIEVEMENT"). Start-up's load chain builds
// the table as soon as the file has arrived; a lookup before that builds it
// itself.
//
// An achievement record is a plain object with exactly the keys id, name,
// type, clothesId (the ids as one text, separated by ","), taskNum,
// clothingNum, money, item and describe; a missing field reads as 0 or the
// empty text. The table is marked as built before its text is parsed, so a
// text that is missing or not XML fails the build (or the first lookup) and
// leaves the table empty for the rest of the run.
#include <cstddef>
#include <memory>

#include "framework/data/KeyedTable.h"
#include "rt/core/Value.h"

namespace marbek {

class JAchievementDatas {
public:
    JAchievementDatas() = delete;  // a static table

    static constexpr int ACHIEVEMENT_TYPE_TASK = 1;
    static constexpr int ACHIEVEMENT_TYPE_CLOTHING = 2;
    static constexpr int ACHIEVEMENT_TYPE_COUNT = 3;

    // The largest achievement file the game reads.
    static constexpr size_t MAX_FILE_BYTES = 2u << 20;

    // Records parsed (a repeated id counted again); valid after the first
    // lookup. Achievement ids run from 1 to this number.
    static int ACHIEVEMENT_MAX_NUM;

    // The record of that id (the later of two records with one id); null when none.
    static std::shared_ptr<rt::Object> getAchievementById(int t_id);

    // Builds the table from the stored text, once; throws what is wrong with
    // the text (the parse error of XMLAsset).
    static void initData();

    // Forgets the table (a fresh start of the system; tests).
    static void clear();

private:
    static KeyedTable<> _datas;
};

}  // namespace marbek
