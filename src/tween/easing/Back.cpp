/*
 * Back eases as plain functions and as cached function values. Each value wraps its function
 * twice: a four-argument fast path that always uses DEFAULT_OVERSHOOT, and a generic call that
 * reads up to five arguments, with a missing fifth one taken as DEFAULT_OVERSHOOT.
 */
#include "tween/easing/Back.h"

#include "tween/easing/EaseFunction.h"

namespace tween {

double Back::easeIn(double t, double b, double c, double d, double s) {
    const double u = t / d;
    // With the default s at half time, u = 0.5 gives 0.25 × (2.70158 × 0.5 − 1.70158) ≈ −0.088, so
    // the value sits about 9 % of c below b.
    return c * u * u * ((s + 1) * u - s) + b;
}

double Back::easeOut(double t, double b, double c, double d, double s) {
    const double u = t / d - 1;
    return c * (u * u * ((s + 1) * u + s) + 1) + b;
}

double Back::easeInOut(double t, double b, double c, double d, double s) {
    const double u = t / (d * 0.5);
    const double s2 = s * 1.525;
    if (u < 1) return c * 0.5 * (u * u * ((s2 + 1) * u - s2)) + b;
    const double u2 = u - 2;
    return c * 0.5 * (u2 * u2 * ((s2 + 1) * u2 + s2) + 2) + b;
}

namespace {

using BackFn = double (*)(double, double, double, double, double);

template <BackFn F>
rt::FunctionPtr makeBackValue() {
    return std::make_shared<EaseFunction>(
        [](double t, double b, double c, double d) { return F(t, b, c, d, Back::DEFAULT_OVERSHOOT); },
        [](const rt::Args& a) -> rt::Value {
            using E = EaseFunction;
            return F(E::arg(a, 0), E::arg(a, 1), E::arg(a, 2), E::arg(a, 3), E::arg(a, 4, Back::DEFAULT_OVERSHOOT));
        },
        5);
}

}  // namespace

const rt::FunctionPtr& Back::easeIn() {
    // The cast picks the five-argument overload, and the static local makes every call return the
    // same pointer.
    static const rt::FunctionPtr f = makeBackValue<static_cast<BackFn>(&Back::easeIn)>();
    return f;
}

const rt::FunctionPtr& Back::easeOut() {
    static const rt::FunctionPtr f = makeBackValue<static_cast<BackFn>(&Back::easeOut)>();
    return f;
}

const rt::FunctionPtr& Back::easeInOut() {
    static const rt::FunctionPtr f = makeBackValue<static_cast<BackFn>(&Back::easeInOut)>();
    return f;
}

}  // namespace tween
