/*
 * Draws a button that is only a label: the constructor fixes its text, font, palette role and
 * optional symbol name. sizeHint measures them. paintEvent draws the symbol in a box on the left
 * and the text after it, in the role's colour, faded while pressed. Sizing and painting use the
 * same symbolSize and kSymbolGap, so the hint and the drawing agree.
 */
#include "screens/survey/PlainButton.h"

#include <QPainter>

#include <cmath>

#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::screens {

PlainButton::PlainButton(const QString& text, const QFont& font, ui::ThemeRole role, std::string symbol,
                         QWidget* parent)
    : QAbstractButton(parent), m_role(role), m_symbol(std::move(symbol)) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor PlainButton::color() const { return ui::roleColor(ui::themeOf(this), m_role); }

// A font set in points reports a pixel size of -1, so the symbol then falls back to 12 px.
double PlainButton::symbolSize() const { return font().pixelSize() > 0 ? font().pixelSize() : 12.0; }

QSize PlainButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 2;
    // A 12 px font gives a symbol box of ceil(13.8) = 14 px plus the 6 px gap, 20 px in all. The
    // +2 covers the one-pixel inset paintEvent leaves on each side.
    if (!m_symbol.empty()) width += static_cast<int>(std::ceil(symbolSize() * 1.15)) + kSymbolGap;
    return {width, metrics.height() + 2};
}

void PlainButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ink = color();
    if (isDown()) ink.setAlphaF(ink.alphaF() * 0.6f);
    QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!m_symbol.empty()) {
        const double side = std::ceil(symbolSize() * 1.15);
        ui::Symbols::draw(p, QRectF(area.left(), area.top(), side, area.height()), m_symbol, ink, symbolSize());
        area.setLeft(area.left() + side + kSymbolGap);
    }
    p.setFont(font());
    p.setPen(ink);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace tolm::screens
