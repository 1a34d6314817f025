#pragma once
// Eases that overshoot: easeIn dips below the start before rising, easeOut
// runs past the end before settling (about 10 % with the default s).
//
// Each ease is both a plain function (Back::easeOut(t, b, c, d, s)) and, called
// without arguments, a function value with a stable identity for the "ease"
// option: {"ease", tween::Back::easeOut()}.
#include "rt/core/Function.h"

namespace tween {

class Back {
public:
    static constexpr double DEFAULT_OVERSHOOT = 1.70158;

    static double easeIn(double t, double b, double c, double d, double s = DEFAULT_OVERSHOOT);
    static double easeOut(double t, double b, double c, double d, double s = DEFAULT_OVERSHOOT);
    static double easeInOut(double t, double b, double c, double d, double s = DEFAULT_OVERSHOOT);

    static const rt::FunctionPtr& easeIn();
    static const rt::FunctionPtr& easeOut();
    static const rt::FunctionPtr& easeInOut();
};

}  // namespace tween
