/*
 * A QAbstractButton that paints only a symbol, in soft ink or in ink while pressed. It adds a
 * rounded ring when showsKeyboardFocus reports that focus came from the keyboard.
 */
#include "ui/widgets/SymbolButton.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

#include "ui/KeyboardFocus.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

SymbolButton::SymbolButton(std::string symbol, double pixelSize, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_pixelSize(pixelSize) {
    followKeyboardFocus(this);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    // The size is fixed from sizeHint once, at construction, so it depends only on the pixel size
    // passed in here.
    setFixedSize(sizeHint());
}

QSize SymbolButton::sizeHint() const {
    // Rounds the glyph size up and adds 8 px: 13.5 gives 14 + 8 = 22 px square.
    const int side = int(std::ceil(m_pixelSize)) + 8;
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = themeOf(this).inkSoft;
    if (isDown()) color = themeOf(this).ink;
    Symbols::draw(painter, rect(), m_symbol, color, m_pixelSize);
    if (showsKeyboardFocus(this)) {
        // The ring is inset by half its pen width so the whole stroke falls inside the widget's
        // rect.
        const double half = kFocusRingWidth / 2;
        painter.setPen(QPen(focusRingColor(themeOf(this)), kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 5, 5);
    }
}

}  // namespace tolm::ui
