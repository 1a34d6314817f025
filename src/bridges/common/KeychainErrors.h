#pragma once
// Result codes of the keychain functions (those of the device's keychain service).
#include <cstdint>

namespace marbek {

struct KeychainErrors {
    static constexpr int32_t success = 0;
    static constexpr int32_t unimplemented = -4;
    static constexpr int32_t param = -50;
    static constexpr int32_t allocate = -108;
    static constexpr int32_t notAvailable = -25291;
    static constexpr int32_t authFailed = -25293;
    static constexpr int32_t duplicateItem = -25299;
    static constexpr int32_t itemNotFound = -25300;
    static constexpr int32_t interactionNotAllowed = -25308;
    static constexpr int32_t decode = -26275;

    KeychainErrors() = delete;
};

}  // namespace marbek
