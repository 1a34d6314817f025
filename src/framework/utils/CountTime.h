#pragma once
// A one-shot delayed call: CountTime(time, func, parameter) calls func once,
// time milliseconds later, with the elements of the array parameter as its
// arguments (none when parameter is null). Never inside the constructor, even
// for 0 ms. A started delay cannot be cancelled; callers do not keep the
// object, the runtime's loop keeps the timer alive until it has fired.
#include "rt/core/Function.h"
#include "rt/core/Value.h"

namespace marbek {

class CountTime {
public:
    CountTime(double time, const rt::FunctionPtr& func, const rt::Value& parameter = rt::Value::null());
};

}  // namespace marbek
