/*
 * Pure constant tables: strings for preference kinds and storage states, and integer codes for
 * wake locks and for phone, SIM and network types. These are values to compare tool answers
 * against or to pass as arguments, so the text and numbers must match what the native side uses.
 */
#pragma once
// Values the toolkit's tools take and answer: preference kinds, wake-lock
// flags, phone, SIM, storage and network states.
#include <cstdint>

namespace marbek::toolkit {

struct PreferenceType {
    static constexpr const char* STRING = "string";
    static constexpr const char* INT = "int";
    PreferenceType() = delete;
};

struct PowerType {
    // The two large values are single bits, 2^28 and 2^29, above every lock level listed below.
    // OR-ing one onto a level keeps both intact: 26 | 268435456 = 268435482.
    static constexpr int32_t ACQUIRE_CAUSES_WAKEUP = 268435456;
    static constexpr int32_t ON_AFTER_RELEASE = 536870912;
    static constexpr int32_t FULL_WAKE_LOCK = 26;
    static constexpr int32_t PARTIAL_WAKE_LOCK = 1;
    static constexpr int32_t SCREEN_BRIGHT_WAKE_LOCK = 10;
    static constexpr int32_t SCREEN_DIM_WAKE_LOCK = 6;
    PowerType() = delete;
};

struct PhoneType {
    static constexpr int32_t PHONE_TYPE_NONE = 0;
    static constexpr int32_t PHONE_TYPE_GSM = 1;
    static constexpr int32_t PHONE_TYPE_CDMA = 2;
    static constexpr int32_t PHONE_TYPE_SIP = 3;
    PhoneType() = delete;
};

// Declared out of numeric order, but the values cover 0 to 5 with no gaps.
struct SimState {
    static constexpr int32_t SIM_STATE_ABSENT = 1;
    static constexpr int32_t SIM_STATE_NETWORK_LOCKED = 4;
    static constexpr int32_t SIM_STATE_PIN_REQUIRED = 2;
    static constexpr int32_t SIM_STATE_PUK_REQUIRED = 3;
    static constexpr int32_t SIM_STATE_READY = 5;
    static constexpr int32_t SIM_STATE_UNKNOWN = 0;
    SimState() = delete;
};

// These are const char*, so comparing two of them with == compares addresses; compare their text
// through std::string or strcmp.
struct StorageState {
    static constexpr const char* MEDIA_BAD_REMOVAL = "bad_removal";
    static constexpr const char* MEDIA_CHECKING = "checking";
    static constexpr const char* MEDIA_MOUNTED = "mounted";
    static constexpr const char* MEDIA_MOUNTED_READ_ONLY = "mounted_ro";
    static constexpr const char* MEDIA_NOFS = "nofs";
    static constexpr const char* MEDIA_REMOVED = "removed";
    static constexpr const char* MEDIA_SHARED = "shared";
    static constexpr const char* MEDIA_UNMOUNTABLE = "unmountable";
    static constexpr const char* MEDIA_UNMOUNTED = "unmounted";
    StorageState() = delete;
};

// Not in numeric order, yet every code from 0 to 15 appears exactly once, so go by value, never by
// position.
struct NetworkType {
    static constexpr int32_t NETWORK_TYPE_UNKNOWN = 0;
    static constexpr int32_t NETWORK_TYPE_GPRS = 1;
    static constexpr int32_t NETWORK_TYPE_EDGE = 2;
    static constexpr int32_t NETWORK_TYPE_UMTS = 3;
    static constexpr int32_t NETWORK_TYPE_HSDPA = 8;
    static constexpr int32_t NETWORK_TYPE_HSUPA = 9;
    static constexpr int32_t NETWORK_TYPE_HSPA = 10;
    static constexpr int32_t NETWORK_TYPE_CDMA = 4;
    static constexpr int32_t NETWORK_TYPE_EVDO_0 = 5;
    static constexpr int32_t NETWORK_TYPE_EVDO_A = 6;
    static constexpr int32_t NETWORK_TYPE_EVDO_B = 12;
    static constexpr int32_t NETWORK_TYPE_1xRTT = 7;
    static constexpr int32_t NETWORK_TYPE_IDEN = 11;
    static constexpr int32_t NETWORK_TYPE_LTE = 13;
    static constexpr int32_t NETWORK_TYPE_EHRPD = 14;
    static constexpr int32_t NETWORK_TYPE_HSPAP = 15;
    NetworkType() = delete;
};

}  // namespace marbek::toolkit
