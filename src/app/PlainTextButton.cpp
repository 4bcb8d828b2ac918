/*
 * Paints its text and nothing else, in the theme colour for m_role, or in the fixed colour when
 * one is set. The setters only store a value and call update(), so the colour is read again at the
 * next paint.
 */
#include "app/PlainTextButton.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "ui/WindowTheme.h"

namespace tolm::app {

PlainTextButton::PlainTextButton(const QString& text, const QFont& font, ui::ThemeRole role,
                                 QWidget* parent)
    : QAbstractButton(parent), m_role(role) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // Focus comes only from Tab, so the focus underline does not appear after a mouse click.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PlainTextButton::setRole(ui::ThemeRole role) {
    m_role = role;
    update();
}

void PlainTextButton::setFixedColor(std::optional<QColor> color) {
    m_fixed = color;
    update();
}

void PlainTextButton::setOpacity(double opacity) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

QSize PlainTextButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Adds 2 px around the text on each side.
    return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
}

void PlainTextButton::paintEvent(QPaintEvent*) {
    // At zero opacity nothing is painted, but the button stays enabled and in the layout, so it
    // still takes clicks.
    if (m_opacity <= 0.0) return;
    QPainter painter(this);
    // While the button is pressed, its opacity is scaled by 0.6; at opacity 0.5 it paints at 0.3.
    painter.setOpacity(m_opacity * (isDown() ? 0.6 : 1.0));
    const QColor color = m_fixed ? *m_fixed : ui::roleColor(ui::themeOf(this), m_role);
    QFont shown = font();
    // Keyboard focus shows as an underline; the button has no frame to ring.
    shown.setUnderline(hasFocus());
    painter.setPen(color);
    painter.setFont(shown);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tolm::app
