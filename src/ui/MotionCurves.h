#pragma once
// The time functions behind the components' motions, kept pure so they can be
// checked without a clock: the progress highlight's sweep, the ring gauge's
// spring, the orb's pulse. Times are seconds. Any thread.

#include <QPointF>

namespace tolm::ui {

// Where the progress highlight is, 0 (just off the left end) to 1 (just off
// the right end): t mod 1.5 / 1.5 for t seconds since the reference date, or
// 0.5 (standing in the middle) under reduce motion.
double progressHighlightPhase(double referenceSeconds, bool reduceMotion);

// The highlight's left edge and width on a bar of width `barWidth` at phase p:
// width h = 0.34 × barWidth, left = (h + barWidth) × p − h.
struct HighlightSpan {
    double left = 0;
    double width = 0;
};
HighlightSpan progressHighlightSpan(double barWidth, double phase);

// How much of the ring gauge's circle is drawn: the value at most 1, then at
// least 0.001 (a dot at the top for 0 and below).
double ringArcFraction(double value);

// A critically damped spring (no overshoot) toward a target, starting from a
// position and a velocity; `response` is the period of the undamped spring.
class CriticalSpring {
public:
    CriticalSpring() = default;
    CriticalSpring(double from, double to, double velocity, double response);

    double valueAt(double elapsed) const;
    double velocityAt(double elapsed) const;
    bool settledAt(double elapsed) const;
    double target() const { return m_to; }

private:
    double m_to = 0;
    double m_offset = 0;    // start − target
    double m_velocity = 0;  // at the start
    double m_omega = 1;
};

// The ease-in-out timing curve (cubic Bézier 0.42, 0, 0.58, 1) at x in [0, 1].
double easeInOut(double x);

// The orb's scale `elapsed` seconds after it started pulsing: 1.0 → 1.04 over
// one second with ease-in-out, back over the next, for ever.
double orbPulseScale(double elapsed);

}  // namespace tolm::ui
