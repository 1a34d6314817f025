#pragma once
// The clothing items (data file "CLOTHING") and the clothes owned at the
// start (data file "INITCLOTHING"). Start-up's load chain builds each table
// as soon as its file has arrived; a lookup before that builds it itself.
//
// A clothing record is a plain object with the fields id, name, type,
// conflict (the text split at ","), clothesId, money, describe, frame, icon
// and buy; an initial-clothing record holds type and clothesId (the owned ids
// as texts). Each table is marked as built before its text is parsed, so a
// text that is missing or not XML fails the build (or the first lookup) and
// leaves that table empty for the rest of the run.
#include <cstddef>
#include <map>
#include <memory>

#include "framework/data/KeyedTable.h"
#include "rt/core/Value.h"

namespace marbek {

class JClothingDatas {
public:
    JClothingDatas() = delete;  // a static table

    // The largest clothing and initial-clothing files the game reads.
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr size_t MAX_INIT_FILE_BYTES = 256u << 10;

    // The record of that id (the later of two records with one id); null when none.
    static std::shared_ptr<rt::Object> getClothingById(int t_id);
    // The records of that type in file order, duplicates included. The table's
    // own array: read it, do not change it. Null when the type has no item.
    static std::shared_ptr<rt::Array> getClothingByType(int t_type);
    // A new array of the ids owned at the start, as texts, sorted as texts;
    // leading entries whose integer value is 0 (empty, "0", not a number) are
    // dropped. Empty when nothing else remains.
    static std::shared_ptr<rt::Array> getInitClothing();
    // The number of distinct clothing types.
    static int MAX_CLOTHINGTYPE();

    // Build the clothing table and the initial-clothing table from their
    // stored texts, each once; throw what is wrong with the text (the parse
    // error of XMLAsset).
    static void initClothing();
    static void initInitClothing();

    // Forgets both tables (a fresh start of the system; tests).
    static void clear();

private:
    // The clothing records by id, and by type in file order.
    struct Clothing {
        RecordsById items;
        std::map<int, std::shared_ptr<rt::Array>> byType;
    };

    static KeyedTable<Clothing> _datas;
    // The initial-clothing records by type.
    static KeyedTable<> _initDatas;
};

}  // namespace marbek
