#include "ui/widgets/CapsuleButton.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <utility>

#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

CapsuleButton::CapsuleButton(const QString& text, Look look, QWidget* parent)
    : CapsuleButton(text, uiFont(12, QFont::Medium), QSize(12, 6), parent) {
    m_look = look;
}

CapsuleButton::CapsuleButton(const QString& text, const QFont& font, QSize padding, QWidget* parent)
    : QAbstractButton(parent), m_look(Look::brand), m_padding(padding) {
    followKeyboardFocus(this);
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    updateGeometry();
    update();
}

double CapsuleButton::symbolSize() const { return font().pixelSize() > 0 ? font().pixelSize() : 12.0; }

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
    int width = metrics.horizontalAdvance(text()) + 2 * m_padding.width();
    if (!m_symbol.empty()) width += static_cast<int>(std::ceil(symbolSize() * 1.15)) + kSymbolGap;
    return {width, metrics.height() + 2 * m_padding.height()};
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
    if (showsKeyboardFocus(this)) {
        QColor ring = m_look == Look::quiet ? t.accent : ink;
        ring.setAlphaF(0.6f);
        strokeCapsuleInside(painter, box, ring, 1.5);
    }
    QRectF label = box;
    if (!m_symbol.empty()) {
        // Symbol, gap and text centred as one group.
        const double symbolBox = std::ceil(symbolSize() * 1.15);
        const double group = symbolBox + kSymbolGap + QFontMetricsF(font()).horizontalAdvance(text());
        const double left = box.left() + (box.width() - group) / 2;
        Symbols::draw(painter, QRectF(left, box.top(), symbolBox, box.height()), m_symbol, ink, symbolSize());
        label = QRectF(left + symbolBox + kSymbolGap, box.top(), group - symbolBox - kSymbolGap, box.height());
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(
        label, (m_symbol.empty() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, text());
}

}  // namespace tolm::ui
