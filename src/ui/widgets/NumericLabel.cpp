/*
 * Shows one line of text through a RollingText and drives its roll with a FrameClock that the
 * widget owns. setText decides whether a change rolls and wants the clock only in that case. Each
 * frame repaints, and the first frame that finds the roll over releases the clock. The roll room
 * adds height above and below the line, and painting is clipped to the widget.
 */
#include "ui/widgets/NumericLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Contrast.h"
#include "ui/FrameClock.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

NumericLabel::NumericLabel(const QString& text, const QFont& font, ThemeRole role, QWidget* parent)
    : QWidget(parent), m_role(role), m_clock(new FrameClock(this)) {
    setFont(font);
    m_rolling.setText(text, false);
    m_clock->setOnFrame([this] {
        // The clock is released on the first frame that finds the roll finished, and update()
        // still runs after that, so the settled text gets drawn.
        if (!m_rolling.isRolling()) m_clock->setWanted(false);
        update();
    });
}

void NumericLabel::setText(const QString& text, bool animated) {
    // Setting the same text again does nothing, so a running roll is not restarted.
    if (text == m_rolling.text()) return;
    // A hidden label or reduced motion swaps the text at once, and then the clock is not wanted.
    const bool roll = animated && isVisible() && !reduceMotion();
    m_rolling.setText(text, roll);
    m_clock->setWanted(roll);
    updateGeometry();
    update();
}

void NumericLabel::setRole(ThemeRole role) {
    m_role = role;
    update();
}

void NumericLabel::setFixedColor(std::optional<QColor> color) {
    m_fixed = color;
    update();
}

void NumericLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

bool NumericLabel::isRolling() const { return m_rolling.isRolling() && m_clock->isRunning(); }

void NumericLabel::setRollRoom(int pixels) {
    m_rollRoom = std::max(pixels, 0);
    updateGeometry();
    update();
}

int NumericLabel::fullRollRoom() const {
    return static_cast<int>(std::ceil(RollingText::kTravel * QFontMetricsF(font()).height()));
}

int NumericLabel::lineHeight() const { return static_cast<int>(std::ceil(QFontMetricsF(font()).height())); }

QSize NumericLabel::sizeHint() const {
    // Example: an advance of 41.3 px and a 17 px line with 6 px of roll room give a hint of 43 ×
    // 29.
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_rolling.text()))) + 1,
            lineHeight() + 2 * m_rollRoom};
}

void NumericLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(rect());
    const TolmTheme theme = themeOf(this);
    // A fixed colour takes precedence over the role's colour; either one goes through readableText
    // against the current theme before drawing.
    const QColor color = readableText(m_fixed ? *m_fixed : roleColor(theme, m_role), theme);
    m_rolling.paint(p, QRectF(rect()), m_alignment, font(), color);
}

}  // namespace tolm::ui
