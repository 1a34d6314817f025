#pragma once
// Reading the arguments of a native call and making its answer, for the
// desktop native sides. A missing argument, or one of another type, reads as
// nothing; the native sides decide what that means.
#include <cstdint>
#include <optional>
#include <string>

#include "rt/io/NativeExtension.h"

namespace marbek::fre {

std::optional<std::string> text(uint32_t argc, FREObject argv[], uint32_t index);
std::optional<double> number(uint32_t argc, FREObject argv[], uint32_t index);
std::optional<bool> boolean(uint32_t argc, FREObject argv[], uint32_t index);

FREObject newText(const std::string& value);
FREObject newBool(bool value);
FREObject newInt(int32_t value);

// Queues a status event on the context.
void dispatchStatus(FREContext ctx, const std::string& code, const std::string& level);

inline const uint8_t* u8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

}  // namespace marbek::fre
