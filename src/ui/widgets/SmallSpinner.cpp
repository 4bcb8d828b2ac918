/*
 * The widget sets its FrameClock wanted from construction. The static paint draws a hairline ring
 * and a 100° arc placed from the shared reference time, so every spinner and every painted row
 * turns in step.
 */
#include "ui/widgets/SmallSpinner.h"

#include <QPainter>

#include <cmath>

#include "ui/FrameClock.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

SmallSpinner::SmallSpinner(QWidget* parent) : QWidget(parent), m_clock(new FrameClock(this)) {
    setFixedSize(kSize, kSize);
    m_clock->setWanted(true);
}

void SmallSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), themeOf(this));
}

void SmallSpinner::paint(QPainter& p, const QRectF& box, const TolmTheme& t) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = box.adjusted(2, 2, -2, -2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.hairline, 2));
    p.drawEllipse(ring);
    const double turn = reduceMotion() ? 0 : std::fmod(FrameClock::referenceSeconds(), 1.0);
    p.setPen(QPen(t.inkSoft, 2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree. The arc starts at 12 o'clock, moved clockwise by turn
    // × 360°, and spans 100° clockwise (a negative span). Example: turn 0.25 starts it at 3
    // o'clock.
    p.drawArc(ring, static_cast<int>(90 * 16 - turn * 360 * 16), -100 * 16);
    p.restore();
}

}  // namespace tolm::ui
