/*
 * Sizes a fixed-size capsule button from its padding, symbol slot and label width, then paints the
 * fill, outline, focus ring, screen-tinted symbol and label in that order.
 */
#include "ui/widgets/FeaturePill.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

FeaturePill::FeaturePill(std::string symbol, const QString& label, model::Screen screen, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_screen(screen) {
    followKeyboardFocus(this);
    setText(label);
    setFont(uiFont(12));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FeaturePill::sizeHint() const {
    const QFontMetrics metrics(font());
    // The symbol slot is rounded up to whole pixels, 13 px here, as paintEvent rounds it, so the
    // hint and the painted layout agree.
    const int symbol = static_cast<int>(std::ceil(kSymbolSize));
    // For example, a 60 px label gives 12 + 13 + 7 + 60 + 12 = 104 px.
    const int width = kPadX + symbol + kGap + metrics.horizontalAdvance(text()) + kPadX;
    const int height = kPadY + std::max(symbol, metrics.height()) + kPadY;
    return {width, height};
}

void FeaturePill::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Inset by half a pixel so the 1 px outline falls on whole pixels instead of being split
    // across two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height as the radius makes both ends full semicircles.
    const double radius = frame.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(frame, radius, radius);
    p.fillPath(capsule, isDown() ? t.surfaceHi : t.surface);
    p.setPen(QPen(t.hairline, 1));
    p.drawPath(capsule);
    if (showsKeyboardFocus(this)) strokeCapsuleInside(p, QRectF(rect()), focusRingColor(t), kFocusRingWidth);

    const double symbol = std::ceil(kSymbolSize);
    const QRectF symbolBox(kPadX, 0, symbol, height());
    Symbols::draw(p, symbolBox, m_symbol, tint(m_screen), kSymbolSize);
    p.setFont(font());
    p.setPen(t.ink);
    p.drawText(QRectF(symbolBox.right() + kGap, 0, width() - symbolBox.right() - kGap, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace tolm::ui
