/*
 * Each setter stores its value and repaints. fillWidth turns the share, the minimum and the empty
 * flag into pixels, and paintEvent draws the hairline track, then the fill capsule from the left
 * edge only when that width is positive.
 */
#include "ui/widgets/ShareBar.h"

#include <QPainter>

#include <algorithm>

#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

ShareBar::ShareBar(QWidget* parent) : QWidget(parent) {}

void ShareBar::setShare(double share) {
    m_share = std::clamp(share, 0.0, 1.0);
    update();
}

void ShareBar::setMinimumFill(double width, bool evenWhenEmpty) {
    m_minimumFill = width;
    m_fillsWhenEmpty = evenWhenEmpty;
    update();
}

void ShareBar::setTint(std::optional<QColor> tint) {
    m_tint = tint;
    update();
}

double ShareBar::fillWidth() const {
    if (m_share <= 0 && !m_fillsWhenEmpty) return 0;
    // Example: a width of 200, a share of 0.01 and a minimum of 6 give max(2, 6) = 6; the outer
    // min keeps a large minimum from passing the bar's width.
    return std::min(static_cast<double>(width()), std::max(width() * m_share, m_minimumFill));
}

void ShareBar::paintEvent(QPaintEvent*) {
    const TolmTheme theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.fillPath(capsule(track), theme.hairline);
    const double filled = fillWidth();
    if (filled <= 0) return;
    const QRectF fill(0, 0, filled, track.height());
    if (m_tint) {
        painter.fillPath(capsule(fill), placedIn(theme.orbGradient(*m_tint), fill));
    } else {
        painter.fillPath(capsule(fill), theme.accent);
    }
}

}  // namespace tolm::ui
