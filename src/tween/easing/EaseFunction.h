#pragma once
// An easing function as a function value: callable like any other function
// (t, b, c, d, extras...) and carrying a direct entry point for the
// four-argument call, which tweens use on every render instead of building
// an argument list.
#include <limits>
#include <memory>

#include "rt/core/Function.h"

namespace tween {

using EaseFn = double (*)(double t, double b, double c, double d);

class EaseFunction : public rt::Function {
public:
    EaseFunction(EaseFn fast, Impl generic, int length) : rt::Function(std::move(generic), length), fast_(fast) {}
    EaseFn fast() const { return fast_; }

    // Argument i of a call as a number: missing ones are NaN, or `fallback` for optional ones.
    static double arg(const rt::Args& a, size_t i, double fallback = std::numeric_limits<double>::quiet_NaN()) {
        return i < a.size() ? a[i].toNumber() : fallback;
    }

private:
    EaseFn fast_;
};

}  // namespace tween
