#pragma once
// Reading the arguments of a native call and making its answer, for every
// native side. A reader answers nothing for an argument that is missing or
// of another kind (null is not a text); the native side says what that means,
// most often with value_or.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "rt/extension/NativeExtension.h"

namespace marbek::native {

std::optional<std::string> argText(uint32_t argc, FREObject argv[], uint32_t index);
// A whole number in the int range.
std::optional<int32_t> argInt(uint32_t argc, FREObject argv[], uint32_t index);
std::optional<double> argNumber(uint32_t argc, FREObject argv[], uint32_t index);
std::optional<bool> argBool(uint32_t argc, FREObject argv[], uint32_t index);

FREObject newBool(bool b);
FREObject newInt(int32_t i);
FREObject newText(const std::string& s);

// A value as JSON, for records: null, Booleans, numbers (whole ones as
// integers, NaN and the infinities as null), texts and arrays as they are;
// anything else as the text "[object]".
nlohmann::json toJson(FREObject object);

// Queues a status event on the context.
void sendStatus(FREContext ctx, const std::string& code, const std::string& level);

// The UTF-8 pointer type the interface uses for names.
inline const uint8_t* u8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

}  // namespace marbek::native
