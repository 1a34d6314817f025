/*
 * Elastic eases are spring curves whose period and amplitude are filled in by setUp, and they come
 * with cached function values like Back's. The fast path passes 0 for both, and so does a missing
 * fifth or sixth argument; setUp turns those zeros into the defaults.
 */
#include "tween/easing/Elastic.h"

#include <cmath>

#include "tween/easing/EaseFunction.h"

namespace tween {

// a and p are the ease's by-value parameters, so the defaults written here last for one call only.
// Example: d = 1, c = 1, a = p = 0 gives p = 0.3, a = 1 and s = 0.075.
double Elastic::setUp(double c, double& a, double& p, double defaultPeriod) {
    if (p == 0 || std::isnan(p)) p = defaultPeriod;
    // asin needs |c / a| ≤ 1, so a smaller amplitude is replaced by c, and the phase then becomes
    // a quarter period.
    if (a == 0 || std::isnan(a) || (c > 0 && a < c) || (c < 0 && a < -c)) {
        a = c;
        return p / 4;
    }
    return p / _2PI * std::asin(c / a);
}

double Elastic::easeIn(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    const double u = t / d;
    if (u == 1) return b + c;
    const double s = setUp(c, a, p, d * 0.3);
    const double u2 = u - 1;
    return -(a * std::pow(2.0, 10 * u2) * std::sin((u2 * d - s) * _2PI / p)) + b;
}

double Elastic::easeOut(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    const double u = t / d;
    if (u == 1) return b + c;
    const double s = setUp(c, a, p, d * 0.3);
    // With the defaults above, u = 0.15 gives 2^−1.5 × sin(π / 2) + 1 ≈ 1.354, a swing well past
    // the end.
    return a * std::pow(2.0, -10 * u) * std::sin((u * d - s) * _2PI / p) + c + b;
}

double Elastic::easeInOut(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    const double u = t / (d * 0.5);
    if (u == 2) return b + c;
    const double s = setUp(c, a, p, d * 0.44999999999999996);
    const double u2 = u - 1;
    if (u < 1) return -0.5 * (a * std::pow(2.0, 10 * u2) * std::sin((u2 * d - s) * _2PI / p)) + b;
    return a * std::pow(2.0, -10 * u2) * std::sin((u2 * d - s) * _2PI / p) * 0.5 + c + b;
}

namespace {

using ElasticFn = double (*)(double, double, double, double, double, double);

template <ElasticFn F>
rt::FunctionPtr makeElasticValue() {
    return std::make_shared<EaseFunction>(
        [](double t, double b, double c, double d) { return F(t, b, c, d, 0, 0); },
        [](const rt::Args& a) -> rt::Value {
            using E = EaseFunction;
            return F(E::arg(a, 0), E::arg(a, 1), E::arg(a, 2), E::arg(a, 3), E::arg(a, 4, 0), E::arg(a, 5, 0));
        },
        6);
}

}  // namespace

const rt::FunctionPtr& Elastic::easeIn() {
    static const rt::FunctionPtr f = makeElasticValue<static_cast<ElasticFn>(&Elastic::easeIn)>();
    return f;
}

const rt::FunctionPtr& Elastic::easeOut() {
    static const rt::FunctionPtr f = makeElasticValue<static_cast<ElasticFn>(&Elastic::easeOut)>();
    return f;
}

const rt::FunctionPtr& Elastic::easeInOut() {
    static const rt::FunctionPtr f = makeElasticValue<static_cast<ElasticFn>(&Elastic::easeInOut)>();
    return f;
}

}  // namespace tween
