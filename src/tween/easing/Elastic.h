#pragma once
// Spring eases: the value swings around its end (easeOut) or its start
// (easeIn) with a period p (default 0.3 d) and an amplitude a (default c),
// each swing smaller by 2^-3 per period.
//
// As with Back, each ease is a plain function and, without arguments, a
// function value for the "ease" option: {"ease", tween::Elastic::easeOut()}.
#include "rt/core/Function.h"

namespace tween {

class Elastic {
public:
    static double easeIn(double t, double b, double c, double d, double a = 0, double p = 0);
    static double easeOut(double t, double b, double c, double d, double a = 0, double p = 0);
    static double easeInOut(double t, double b, double c, double d, double a = 0, double p = 0);

    static const rt::FunctionPtr& easeIn();
    static const rt::FunctionPtr& easeOut();
    static const rt::FunctionPtr& easeInOut();

private:
    static constexpr double _2PI = 6.283185307179586;
    // Fills in the default period and amplitude; answers the phase shift s.
    static double setUp(double c, double& a, double& p, double defaultPeriod);
};

}  // namespace tween
