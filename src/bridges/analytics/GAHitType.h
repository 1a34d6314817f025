#pragma once
// The hit types a tracker writes under "&t" in every hit.
namespace marbek {

struct GAHitType {
    static constexpr const char* APP_VIEW = "appview";
    static constexpr const char* EVENT = "event";
    static constexpr const char* EXCEPTION = "exception";
    static constexpr const char* ITEM = "item";
    static constexpr const char* SOCIAL = "social";
    static constexpr const char* TIMING = "timing";
    static constexpr const char* TRANSACTION = "transaction";
};

}  // namespace marbek
