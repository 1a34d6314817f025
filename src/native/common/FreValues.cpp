/*
 * Converts between values crossing the native interface and C++ values. Native functions pick
 * apart argv through the arg readers, which check the index against argc and the runtime's status
 * before yielding anything. They answer through the new* makers, which wrap a C++ value in a fresh
 * runtime object. toJson walks a value recursively into JSON for records, and sendStatus queues an
 * event on a context.
 */
#include "native/common/FreValues.h"

#include <cmath>

namespace marbek::native {

// The UTF-8 bytes are copied using their reported length, so embedded NUL bytes survive and the
// result does not depend on the runtime's buffer afterwards.
std::optional<std::string> argText(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    uint32_t len = 0;
    const uint8_t* s = nullptr;
    if (FREGetObjectAsUTF8(argv[index], &len, &s) != FRE_OK || !s) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(s), len);
}

std::optional<int32_t> argInt(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    int32_t v = 0;
    if (FREGetObjectAsInt32(argv[index], &v) != FRE_OK) return std::nullopt;
    return v;
}

std::optional<double> argNumber(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    double v = 0;
    if (FREGetObjectAsDouble(argv[index], &v) != FRE_OK) return std::nullopt;
    return v;
}

// The runtime reports a Boolean as a 32-bit number; any nonzero value reads as true.
std::optional<bool> argBool(uint32_t argc, FREObject argv[], uint32_t index) {
    if (index >= argc) return std::nullopt;
    uint32_t v = 0;
    if (FREGetObjectAsBool(argv[index], &v) != FRE_OK) return std::nullopt;
    return v != 0;
}

FREObject newBool(bool b) {
    FREObject o = nullptr;
    // If creation fails, o stays nullptr and that is what the caller gets back.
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

nlohmann::json toJson(FREObject object) {
    FREObjectType type;
    if (FREGetObjectType(object, &type) != FRE_OK) return nullptr;
    switch (type) {
        case FRE_TYPE_NULL: return nullptr;
        case FRE_TYPE_BOOLEAN: {
            uint32_t b = 0;
            FREGetObjectAsBool(object, &b);
            return b != 0;
        }
        case FRE_TYPE_NUMBER: {
            double d = 0;
            FREGetObjectAsDouble(object, &d);
            // NaN and the infinities have no JSON form, so they become null.
            if (!std::isfinite(d)) return nullptr;
            // Whole numbers a double holds exactly read as integers.
            if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) return static_cast<int64_t>(d);
            // Reached for fractions and for magnitudes of 2^53 and beyond. For example, 2.5 stays
            // 2.5, while 3.0 was already returned above as the integer 3.
            return d;
        }
        case FRE_TYPE_STRING: {
            uint32_t length = 0;
            const uint8_t* chars = nullptr;
            FREGetObjectAsUTF8(object, &length, &chars);
            return std::string(reinterpret_cast<const char*>(chars), length);
        }
        // Arrays and vectors both become JSON arrays, with each element converted by a recursive
        // call, so nested arrays keep their nesting.
        case FRE_TYPE_ARRAY:
        case FRE_TYPE_VECTOR: {
            nlohmann::json list = nlohmann::json::array();
            uint32_t n = 0;
            FREGetArrayLength(object, &n);
            for (uint32_t i = 0; i < n; ++i) {
                FREObject item = nullptr;
                FREGetArrayElementAt(object, i, &item);
                list.push_back(toJson(item));
            }
            return list;
        }
        // Objects and any other kind are not walked; they are recorded only as this marker text.
        default: return "[object]";
    }
}

// Dispatched asynchronously: the call returns before the event reaches the script side.
void sendStatus(FREContext ctx, const std::string& code, const std::string& level) {
    FREDispatchStatusEventAsync(ctx, u8(code.c_str()), u8(level.c_str()));
}

}  // namespace marbek::native
