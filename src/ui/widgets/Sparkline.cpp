/*
 * sparklinePoints maps the samples into frame coordinates. paintEvent draws them inside the widget
 * inset by kOverhang: a fading area down to the frame's bottom, then a 2 px round-capped line,
 * then a dot on the last point. This order puts the line and the dot over the shade.
 */
#include "ui/widgets/Sparkline.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tolm::ui {

std::vector<QPointF> sparklinePoints(const std::vector<double>& values, double width, double height) {
    std::vector<QPointF> points;
    const size_t n = values.size();
    if (n < 2) return points;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double spread = *hi - *lo;
    // Example: values 5 and 5 give a spread of 0, raised to 1, so both points sit at y = H − 2.
    // Values from 0 to 10 with H = 46 run from y 44 up to 2, leaving 2 px above and below.
    if (spread <= 1) spread = 1;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        points.emplace_back(width * static_cast<double>(i) / static_cast<double>(n - 1),
                            height - 2 - (height - 4) * (values[i] - *lo) / spread);
    }
    return points;
}

Sparkline::Sparkline(std::vector<double> values, QColor color, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_color(std::move(color)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void Sparkline::setValues(std::vector<double> values) {
    m_values = std::move(values);
    update();
}

void Sparkline::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSize Sparkline::sizeForFrame(QSize frame) { return frame + QSize(2 * kOverhang, 2 * kOverhang); }

void Sparkline::paintEvent(QPaintEvent*) {
    const QRectF frame = QRectF(rect()).adjusted(kOverhang, kOverhang, -kOverhang, -kOverhang);
    const std::vector<QPointF> points = sparklinePoints(m_values, frame.width(), frame.height());
    if (points.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(frame.topLeft());
    const double h = frame.height();

    QPainterPath line;
    line.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) line.lineTo(points[i]);

    QPainterPath area;
    // The area starts and ends on the bottom edge, below the first and last points, so the closed
    // shape is the region under the line.
    area.moveTo(points.front().x(), h);
    for (const QPointF& pt : points) area.lineTo(pt);
    area.lineTo(points.back().x(), h);
    area.closeSubpath();
    QLinearGradient shade(0, 0, 0, h);
    QColor top = m_color;
    top.setAlphaF(0.28f);
    QColor bottom = m_color;
    bottom.setAlphaF(0.02f);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.fillPath(area, shade);

    QPen pen(m_color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(line, pen);

    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(points.back(), 2.5, 2.5);
}

}  // namespace tolm::ui
