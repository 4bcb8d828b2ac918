#include "ui/widgets/CapsuleButton.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

CapsuleButton::CapsuleButton(const QString& text, Look look, QWidget* parent)
    : CapsuleButton(text, uiFont(12, QFont::Medium), QSize(12, 6), parent) {
    m_look = look;
}

CapsuleButton::CapsuleButton(const QString& text, const QFont& font, QSize padding, QWidget* parent)
    : QAbstractButton(parent), m_look(Look::brand), m_padding(padding) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setLook(Look look) {
    m_look = look;
    update();
}

void CapsuleButton::setPadding(QSize padding) {
    m_padding = padding;
    updateGeometry();
    update();
}

void CapsuleButton::setFill(const QBrush& fill) {
    m_fill = fill;
    m_look = Look::custom;
    update();
}

void CapsuleButton::setTextColor(const QColor& color) {
    m_textColor = color;
    m_look = Look::custom;
    update();
}

QColor CapsuleButton::textColor() const {
    const TolmTheme t = themeOf(this);
    if (!isEnabled()) return t.inkSoft;
    switch (m_look) {
        case Look::brand: return amberButtonInk();
        case Look::alert: return Qt::white;
        case Look::quiet: return t.ink;
        case Look::custom: break;
    }
    return m_textColor;
}

QSize CapsuleButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * m_padding.width(), metrics.height() + 2 * m_padding.height()};
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) painter.setOpacity(0.75);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = capsule(box);
    if (!isEnabled()) {
        painter.fillPath(shape, t.surfaceHi);
        strokeCapsuleInside(painter, box, t.hairline, 1.0);
    } else {
        switch (m_look) {
            case Look::brand: painter.fillPath(shape, placedIn(brandGradient(), box)); break;
            case Look::alert: painter.fillPath(shape, t.alert); break;
            case Look::quiet:
                painter.fillPath(shape, t.surfaceHi);
                strokeCapsuleInside(painter, box, t.hairline, 1.0);
                break;
            case Look::custom: painter.fillPath(shape, m_fill); break;
        }
    }
    const QColor ink = textColor();
    if (hasFocus() && m_keyboardFocus) {
        QColor ring = m_look == Look::quiet ? t.accent : ink;
        ring.setAlphaF(0.6f);
        strokeCapsuleInside(painter, box, ring, 1.5);
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void CapsuleButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void CapsuleButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

}  // namespace tolm::ui
