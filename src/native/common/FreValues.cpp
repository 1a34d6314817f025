#include "native/common/FreValues.h"

namespace marbek::native {

bool argIsText(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return false;
    FREObjectType t;
    return FREGetObjectType(argv[index], &t) == FRE_OK && t == FRE_TYPE_STRING;
}

std::string argText(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return "";
    uint32_t len = 0;
    const uint8_t* s = nullptr;
    if (FREGetObjectAsUTF8(argv[index], &len, &s) != FRE_OK || !s) return "";
    return std::string(reinterpret_cast<const char*>(s), len);
}

int32_t argInt(uint32_t argc, FREObject argv[], uint32_t index, int32_t fallback) {
    if (index >= argc) return fallback;
    int32_t v = 0;
    return FREGetObjectAsInt32(argv[index], &v) == FRE_OK ? v : fallback;
}

double argNumber(uint32_t argc, FREObject argv[], uint32_t index, double fallback) {
    if (index >= argc) return fallback;
    double v = 0;
    return FREGetObjectAsDouble(argv[index], &v) == FRE_OK ? v : fallback;
}

bool argBool(uint32_t argc, FREObject argv[], uint32_t index, bool fallback) {
    if (index >= argc) return fallback;
    uint32_t v = 0;
    return FREGetObjectAsBool(argv[index], &v) == FRE_OK ? v != 0 : fallback;
}

FREObject newBool(bool b) {
    FREObject o = nullptr;
    FRENewObjectFromBool(b ? 1 : 0, &o);
    return o;
}

FREObject newInt(int32_t i) {
    FREObject o = nullptr;
    FRENewObjectFromInt32(i, &o);
    return o;
}

FREObject newText(const std::string& s) {
    FREObject o = nullptr;
    FRENewObjectFromUTF8(static_cast<uint32_t>(s.size()), u8(s.c_str()), &o);
    return o;
}

void sendStatus(FREContext ctx, const std::string& code, const std::string& level) {
    FREDispatchStatusEventAsync(ctx, u8(code.c_str()), u8(level.c_str()));
}

}  // namespace marbek::native
