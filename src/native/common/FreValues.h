#pragma once
// Reading and making the values a native function gets and answers, for the
// stand-ins: texts (null and non-texts read as ""), numbers, truth values.
#include <cstdint>
#include <string>

#include "rt/io/NativeExtension.h"

namespace marbek::native {

// The argument at `index` as text; "" when missing, null or not a text.
std::string argText(uint32_t argc, FREObject argv[], uint32_t index);
// True when the argument is there and is a text.
bool argIsText(uint32_t argc, FREObject argv[], uint32_t index);
// The argument as an int; `fallback` when missing or not a whole number in range.
int32_t argInt(uint32_t argc, FREObject argv[], uint32_t index, int32_t fallback = 0);
// The argument as a number; `fallback` when missing or not a number.
double argNumber(uint32_t argc, FREObject argv[], uint32_t index, double fallback = 0);
// The argument as a Boolean; `fallback` when missing or not a Boolean.
bool argBool(uint32_t argc, FREObject argv[], uint32_t index, bool fallback = false);

FREObject newBool(bool b);
FREObject newInt(int32_t i);
FREObject newText(const std::string& s);

// Queues a status event on the context.
void sendStatus(FREContext ctx, const std::string& code, const std::string& level);

// The UTF-8 pointer type the interface uses for names.
inline const uint8_t* u8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

}  // namespace marbek::native
