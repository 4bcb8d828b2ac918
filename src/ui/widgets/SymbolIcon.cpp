/*
 * Paints one symbol in a fixed colour if one is set, otherwise in its palette role's colour looked
 * up at paint time. setFixedColor(std::nullopt) returns it to the role.
 */
#include "ui/widgets/SymbolIcon.h"

#include <QPainter>

#include <cmath>

#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

SymbolIcon::SymbolIcon(std::string symbol, double pixelSize, ThemeRole role, QWidget* parent, int boxWidth)
    : QWidget(parent), m_symbol(std::move(symbol)), m_pixelSize(pixelSize), m_role(role), m_boxWidth(boxWidth) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolIcon::setSymbol(std::string symbol) {
    // An unchanged symbol returns early and skips the repaint.
    if (symbol == m_symbol) return;
    m_symbol = std::move(symbol);
    update();
}

void SymbolIcon::setFixedColor(std::optional<QColor> color) {
    m_fixed = std::move(color);
    update();
}

QColor SymbolIcon::color() const { return m_fixed ? *m_fixed : roleColor(themeOf(this), m_role); }

QSize SymbolIcon::sizeHint() const {
    // The box is 15% taller than the glyph's em, rounded up: a 16 px glyph gives ceil(18.4) = 19
    // px. A positive boxWidth replaces only the width.
    const int side = static_cast<int>(std::ceil(m_pixelSize * 1.15));
    return {m_boxWidth > 0 ? m_boxWidth : side, side};
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(p, QRectF(rect()), m_symbol, color(), m_pixelSize);
}

}  // namespace tolm::ui
