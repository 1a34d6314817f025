#pragma once
// JSON text to and from the runtime's values, over nlohmann-json.
//
// parse: objects become plain objects with their keys in document order,
// arrays become Arrays, whole numbers in the int range become ints, other
// numbers Numbers. Malformed text is a SyntaxError-like rt::Error carrying
// the parser's message; nesting deeper than 512 levels is refused.
//
// stringify: keys in insertion order; undefined and functions are left out of
// objects and become null in arrays; NaN and the infinities become null; a
// cycle is a TypeError. A Date is written as its text (its toString), other
// objects as objects of their enumerable properties.
#include <string>
#include <string_view>

#include "rt/core/Value.h"

namespace rt::json {

Value parse(std::string_view text);
// indent < 0: compact; else pretty with that many spaces.
std::string stringify(const Value& value, int indent = -1);

}  // namespace rt::json
