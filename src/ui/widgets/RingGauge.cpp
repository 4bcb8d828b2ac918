/*
 * Draws a circular gauge: a hairline track, a gradient arc for the value, a rolling figure with a
 * caption in the centre, and an optional detail line below. A critically damped spring moves the
 * arc toward each new value. The shared FrameClock serves both the spring and the centre roll, and
 * it is released only when neither is moving. updateSize fixes the widget's size from the ring and
 * the detail text.
 */
#include "ui/widgets/RingGauge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

constexpr double kDetailGap = 8;
constexpr double kCenterLineGap = 1;
constexpr double kSpringResponse = 0.5;

QFont centerFont() { return monoFont(22, QFont::Medium); }
QFont captionFont() { return uiFont(10); }
QFont detailFont() { return monoFont(10); }

}  // namespace

RingGauge::RingGauge(double value, QString center, QString caption, QColor color, QString detail, QWidget* parent)
    : QWidget(parent),
      m_value(value),
      m_caption(std::move(caption)),
      m_color(std::move(color)),
      m_detail(std::move(detail)),
      m_spring(ringArcFraction(value), ringArcFraction(value), 0, kSpringResponse),
      m_clock(new FrameClock(this)) {
    m_center.setText(center, false);
    m_clock->setOnFrame([this] {
        // The spring's time is measured from m_springClock, which restarts on every retarget. The
        // clock is released only after the spring has settled and the centre has stopped rolling.
        if (m_springing && m_spring.settledAt(m_springClock.elapsed() / 1000.0)) m_springing = false;
        if (!m_springing && !m_center.isRolling()) m_clock->setWanted(false);
        update();
    });
    updateSize();
}

double RingGauge::shownFraction() const {
    // When not springing, the target is the drawn fraction.
    if (!m_springing) return m_spring.target();
    return m_spring.valueAt(m_springClock.elapsed() / 1000.0);
}

bool RingGauge::isAnimating() const { return m_springing && m_clock->isRunning(); }

void RingGauge::setValue(double value) {
    const double target = ringArcFraction(value);
    m_value = value;
    // The comparison is between fractions, so two values that map to the same fraction update
    // m_value without drawing anything new.
    if (target == m_spring.target()) return;
    if (reduceMotion() || !isVisible()) {
        // The spring snaps to the target when motion is reduced or the gauge is hidden. The clock
        // stays wanted only if the centre is still rolling.
        m_spring = CriticalSpring(target, target, 0, kSpringResponse);
        m_springing = false;
        m_clock->setWanted(m_center.isRolling());
    } else {
        // Retargeting mid-sweep keeps the arc's current speed.
        const double now = m_springing ? m_springClock.elapsed() / 1000.0 : 0.0;
        const double from = m_springing ? m_spring.valueAt(now) : m_spring.target();
        const double velocity = m_springing ? m_spring.velocityAt(now) : 0.0;
        m_spring = CriticalSpring(from, target, velocity, kSpringResponse);
        m_springClock.start();
        m_springing = true;
        m_clock->setWanted(true);
    }
    update();
}

void RingGauge::setCenter(const QString& text, bool animated) {
    const bool roll = animated && isVisible() && !reduceMotion();
    m_center.setText(text, roll);
    // A non-rolling change leaves the clock as it is, because the spring may still need it.
    if (roll) m_clock->setWanted(true);
    update();
}

void RingGauge::setCaption(const QString& text) {
    m_caption = text;
    update();
}

void RingGauge::setColor(const QColor& color) {
    m_color = color;
    update();
}

void RingGauge::setDetail(const QString& text) {
    m_detail = text;
    updateSize();
    update();
}

void RingGauge::updateSize() {
    // Example: 108 + 2 × 5 = 118 px square without a detail. A 150 px detail line with a 13.2 px
    // height gives 150 wide and 5 + 108 + 8 + 14 = 135 high, which replaces the bottom overhang
    // with the gap.
    const double ringBox = kRingSide + 2 * kOverhang;
    double width = ringBox;
    double height = ringBox;
    if (!m_detail.isEmpty()) {
        const QFontMetricsF metrics(detailFont());
        width = std::max(width, std::ceil(metrics.horizontalAdvance(m_detail)));
        height = kOverhang + kRingSide + kDetailGap + std::ceil(metrics.height());
    }
    setFixedSize(static_cast<int>(width), static_cast<int>(height));
}

void RingGauge::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring is centred across the widget and sits kOverhang below the top, so the stroke's
    // outer half stays inside.
    const QRectF ring((width() - kRingSide) / 2.0, kOverhang, kRingSide, kRingSide);
    const QPointF c = ring.center();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.hairline, kStroke));
    p.drawEllipse(ring);

    // The arc starts at the circle's rightmost point and runs clockwise; the
    // painter is turned a quarter back so it starts at the top, gradient and all.
    p.save();
    p.translate(c);
    p.rotate(-90);
    p.translate(-c);
    QPainterPath arc;
    // Angle 0 is the ellipse's rightmost point, and negative spans run clockwise in Qt.
    arc.arcMoveTo(ring, 0);
    arc.arcTo(ring, 0, -360.0 * shownFraction());
    QPen pen(QBrush(placedIn(t.orbGradient(m_color), ring)), kStroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPath(arc);
    p.restore();

    const QFontMetricsF centerMetrics(centerFont());
    const QFontMetricsF captionMetrics(captionFont());
    // The figure and caption are stacked as one block whose middle sits on the ring's centre.
    const double block = centerMetrics.height() + kCenterLineGap + captionMetrics.height();
    double y = c.y() - block / 2;
    // The figure's box is as wide as the ring plus its overhang. It is clipped so rolling digits
    // do not spill above or below their line.
    const QRectF centerBox(ring.left() - kOverhang, y, ring.width() + 2 * kOverhang, centerMetrics.height());
    p.save();
    p.setClipRect(centerBox);
    m_center.paint(p, centerBox, Qt::AlignHCenter, centerFont(), t.ink);
    p.restore();
    y += centerMetrics.height() + kCenterLineGap;
    p.setFont(captionFont());
    p.setPen(t.inkSoft);
    p.drawText(QRectF(ring.left(), y, ring.width(), captionMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
               m_caption);

    if (!m_detail.isEmpty()) {
        p.setFont(detailFont());
        // The detail line uses the caption's inkSoft pen, which is still set from the caption.
        p.drawText(QRectF(0, ring.bottom() + kDetailGap, width(), height() - ring.bottom() - kDetailGap),
                   Qt::AlignHCenter | Qt::AlignTop, m_detail);
    }
}

}  // namespace tolm::ui
