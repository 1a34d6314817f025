/*
 * Thin wrappers over the native extension calls. Each reader returns nothing for an index at or
 * past argc, or when the conversion call fails. Each maker returns the object the call wrote, or
 * null if the call left it unset.
 */
#include "native/FreValues.h"

namespace marbek::fre {

std::optional<std::string> text(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    uint32_t length = 0;
    const uint8_t* chars = nullptr;
    if (FREGetObjectAsUTF8(argv[index], &length, &chars) != FRE_OK) return std::nullopt;
    // The length reported by the call bounds the copy, so the text need not end with a zero byte
    // and may contain embedded zeros.
    return std::string(reinterpret_cast<const char*>(chars), length);
}

std::optional<double> number(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    double d = 0;
    if (FREGetObjectAsDouble(argv[index], &d) != FRE_OK) return std::nullopt;
    return d;
}

std::optional<bool> boolean(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    uint32_t b = 0;
    if (FREGetObjectAsBool(argv[index], &b) != FRE_OK) return std::nullopt;
    // Any nonzero value reads as true.
    return b != 0;
}

FREObject newText(const std::string& value) {
    FREObject out = nullptr;
    FRENewObjectFromUTF8(static_cast<uint32_t>(value.size()), reinterpret_cast<const uint8_t*>(value.c_str()), &out);
    return out;
}

FREObject newBool(bool value) {
    FREObject out = nullptr;
    FRENewObjectFromBool(value ? 1 : 0, &out);
    return out;
}

FREObject newInt(int32_t value) {
    FREObject out = nullptr;
    FRENewObjectFromInt32(value, &out);
    return out;
}

void dispatchStatus(FREContext ctx, const std::string& code, const std::string& level) {
    FREDispatchStatusEventAsync(ctx, u8(code.c_str()), u8(level.c_str()));
}

}  // namespace marbek::fre
