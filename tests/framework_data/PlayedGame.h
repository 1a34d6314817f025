#pragma once
// The seven records a short played game leaves in the save, written in the
// order the game writes them (the bag and the worn clothes more than once).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/JLocalDatas.h"
#include "rt/core/Value.h"
#include "rt/system/Date.h"

namespace marbek::testing {

using rt::Array;
using rt::Object;
using rt::Value;

struct Write {
    std::string key;
    Value value;
};

inline std::vector<Write> playedGame() {
    const double start = 1.7e12;  // a start of play, ms since 1970
    auto bag = [](std::initializer_list<Value> ids, int money) {
        return Value(Object::make({{"list", Value(Array::make(ids))}, {"money", money}}));
    };
    // Worn clothes by clothing type: type 0 is never used, so slot 0 stays a hole.
    auto worn = Array::make();
    worn->setIndex(1, Value(101));
    worn->setIndex(2, Value(201));
    auto worn2 = Array::make();
    worn2->setIndex(1, Value(101));
    worn2->setIndex(2, Value(201));
    worn2->setIndex(3, Value(305));
    auto snapshot = Array::make();
    snapshot->setIndex(1, Value(101));
    snapshot->setIndex(2, Value(201));
    auto tasks = Array::make({Value(Array::make({4, Value(snapshot)})), Value(Array::make({2, Value(snapshot)})),
                              Value(Array::make({1})), Value(Array::make({0}))});
    return {
        {JLocalDatas::LOCAL_DATA_BAG, bag({"101", "102", "201"}, 500)},
        {JLocalDatas::LOCAL_DATA_PLAYER, Value(worn)},
        {JLocalDatas::LOCAL_DATA_LOGIN,
         Value(Object::make({{"date", Value(rt::Date::make(start))}, {"loginCount", 3}, {"loginSequence", 2}}))},
        {JLocalDatas::LOCAL_DATA_REATAPP, Value(Object::make({{"rate", false}, {"date", start + 86400000}}))},
        {JLocalDatas::LOCAL_DATA_FREECOINS, Value(Array::make({start + 600000.5, 2, 4}))},
        {JLocalDatas::LOCAL_DATA_BAG, bag({101, 102, 201, 305}, 350)},
        {JLocalDatas::LOCAL_DATA_PLAYER, Value(worn2)},
        {JLocalDatas::LOCAL_DATA_TASK, Value(tasks)},
        {JLocalDatas::LOCAL_DATA_ACHIEVEMENT, Value(Array::make({true, false, false, true}))},
        {JLocalDatas::LOCAL_DATA_BAG, bag({101, 102, 201, 305, 402}, 1350)},
    };
}

inline const std::vector<std::string>& saveKeys() {
    static const std::vector<std::string> keys = {
        JLocalDatas::LOCAL_DATA_BAG,   JLocalDatas::LOCAL_DATA_PLAYER,    JLocalDatas::LOCAL_DATA_TASK,
        JLocalDatas::LOCAL_DATA_ACHIEVEMENT, JLocalDatas::LOCAL_DATA_LOGIN, JLocalDatas::LOCAL_DATA_FREECOINS,
        JLocalDatas::LOCAL_DATA_REATAPP};
    return keys;
}

}  // namespace marbek::testing
