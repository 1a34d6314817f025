#pragma once
// The keys of the save file, one per record; each record belongs to the
// controller that writes it (bag, model, tasks, achievements, login bonus,
// free coins, rate prompt).
namespace marbek {

class JLocalDatas {
public:
    JLocalDatas() = delete;  // a static table, never made

    static constexpr const char* LOCAL_DATA_BAG = "LOCAL_DATA_BAG";
    static constexpr const char* LOCAL_DATA_PLAYER = "LOCAL_DATA_PLAYER";
    static constexpr const char* LOCAL_DATA_TASK = "LOCAL_DATA_TASK";
    static constexpr const char* LOCAL_DATA_ACHIEVEMENT = "LOCAL_DATA_ACHIEVEMENT";
    static constexpr const char* LOCAL_DATA_LOGIN = "LOCAL_DATA_LOGIN";
    static constexpr const char* LOCAL_DATA_FREECOINS = "LOCAL_DATA_FREECOINS";
    static constexpr const char* LOCAL_DATA_REATAPP = "LOCAL_DATA_REATAPP";
};

}  // namespace marbek
