/*
 * Implements the pure motion curves: a highlight sweep repeating every 1.5 s, a critically damped
 * spring in closed form, an ease-in-out Bézier solved by bisection, and the orb pulse built on
 * that curve.
 */
#include "ui/MotionCurves.h"

#include <algorithm>
#include <cmath>

namespace tolm::ui {

double progressHighlightPhase(double referenceSeconds, bool reduceMotion) {
    if (reduceMotion) return 0.5;
    double m = std::fmod(referenceSeconds, 1.5);
    // fmod keeps the sign of a negative time, so this shift maps e.g. −0.3 s to 1.2 s, phase 0.8.
    if (m < 0) m += 1.5;
    return m / 1.5;
}

HighlightSpan progressHighlightSpan(double barWidth, double phase) {
    const double h = 0.34 * barWidth;
    return {(h + barWidth) * phase - h, h};
}

double ringArcFraction(double value) { return std::max(std::min(value, 1.0), 0.001); }

CriticalSpring::CriticalSpring(double from, double to, double velocity, double response)
    : m_to(to), m_offset(from - to), m_velocity(velocity), m_omega(2 * M_PI / std::max(response, 1e-3)) {}

double CriticalSpring::valueAt(double t) const {
    t = std::max(t, 0.0);
    // Closed-form critically damped solution x(t) = target + (x0 + (v0 + ω·x0)·t)·e^(−ωt);
    // negative times read as the start.
    return m_to + (m_offset + (m_velocity + m_omega * m_offset) * t) * std::exp(-m_omega * t);
}

double CriticalSpring::velocityAt(double t) const {
    t = std::max(t, 0.0);
    return (m_velocity - m_omega * t * (m_velocity + m_omega * m_offset)) * std::exp(-m_omega * t);
}

bool CriticalSpring::settledAt(double t) const {
    // Settled only when both the distance to the target is under 1e-4 and the speed under 1e-3.
    return std::abs(valueAt(t) - m_to) < 1e-4 && std::abs(velocityAt(t)) < 1e-3;
}

double easeInOut(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // Solve the Bézier's x(s) = x for s by bisection, then return y(s).
    constexpr double x1 = 0.42, x2 = 0.58;
    auto bez = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    // Forty halvings narrow s to about 1e-12, far below a pixel's worth of time.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bez(x1, x2, s) < x)
            lo = s;
        else
            hi = s;
    }
    return bez(0.0, 1.0, s);
}

double orbPulseScale(double elapsed) {
    double m = std::fmod(std::max(elapsed, 0.0), 2.0);
    // E.g. 1.5 s in gives m = 1.5, forward 0.5, and since the curve is symmetric the scale is 1.02
    // on the way back.
    const double forward = m <= 1.0 ? m : 2.0 - m;  // reverses on every repeat
    return 1.0 + 0.04 * easeInOut(forward);
}

}  // namespace tolm::ui
