/*
 * Paints a button as a capsule filled with a settable brush, with its text centred. A focused
 * button gets a half-transparent ring, and a pressed one is drawn at 75% opacity. The size is
 * fixed at the text plus twice the padding. Both setters call update, so a change shows on the
 * next paint.
 */
#include "app/CapsuleButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/Shapes.h"

namespace tolm::app {

CapsuleButton::CapsuleButton(const QString& text, const QFont& font, QSize padding, QWidget* parent)
    : QAbstractButton(parent), m_padding(padding) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setFill(const QBrush& fill) {
    m_fill = fill;
    update();
}

void CapsuleButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

QSize CapsuleButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // For example, text 80 pixels wide, padding (16, 8) and a font 18 pixels high give 112 x 34.
    return {metrics.horizontalAdvance(text()) + 2 * m_padding.width(),
            metrics.height() + 2 * m_padding.height()};
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to all that follows: fill, ring and text.
    if (isDown()) painter.setOpacity(0.75);
    const QRectF box = QRectF(rect());
    painter.fillPath(ui::capsule(box), m_fill);
    if (hasFocus()) {
        // The ring is the text colour at half alpha, so it matches the label on any fill.
        QColor ring = m_textColor;
        ring.setAlphaF(0.5);
        ui::strokeCapsuleInside(painter, box, ring, 1.5);
    }
    painter.setPen(m_textColor);
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tolm::app
