/*
 * Sends vibration commands as VibratorCont native calls after checking arguments. A zero duration
 * or an empty pattern raises a RangeError before anything is sent.
 */
#include "bridges/toolkit/VibratorCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

void VibratorCont::vibrate(uint32_t ms) {
    if (ms == 0) throw rt::RangeError("请提供一个大于0的整数！");
    callNative(VibratorFunction::VIBRATE, {rt::Value(ms)});
}

void VibratorCont::vibrateRepeat(const std::vector<int32_t>& pattern, int32_t repeat) {
    if (pattern.empty()) throw rt::RangeError("请提供一个正确的Vector!");
    auto list = rt::Array::make();
    // The pattern is copied in order into a script array, because native arguments travel as
    // rt::Value.
    for (int32_t p : pattern) list->push(p);
    // repeat is passed unchecked, so the header's default of -1 goes through as is.
    callNative(VibratorFunction::VIBRATE_REPEAT, {rt::Value(list), rt::Value(repeat)});
}

void VibratorCont::vibrateCancel() {
    callNative(VibratorFunction::VIBRATE_CANCEL);
}

}  // namespace marbek::toolkit
