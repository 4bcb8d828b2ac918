/*
 * Paints a tile of fixed size in one colour, taken from the fixed override or else the role. That
 * colour fills a continuous rounded rect at the look's fill opacity, then the symbol is drawn on
 * top at the colour's own alpha.
 */
#include "ui/widgets/SymbolTile.h"

#include <QPainter>

#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

SymbolTile::SymbolTile(std::string symbol, const Look& look, ThemeRole role, QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_look(look), m_role(role) {
    setFixedSize(look.side, look.side);
}

SymbolTile::SymbolTile(std::string symbol, const Look& look, const QColor& color, QWidget* parent)
    : SymbolTile(std::move(symbol), look, ThemeRole::ink, parent) {
    m_fixed = color;
}

void SymbolTile::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    update();
}

void SymbolTile::setColor(std::optional<QColor> color) {
    m_fixed = std::move(color);
    update();
}

QColor SymbolTile::color() const { return m_fixed ? *m_fixed : roleColor(themeOf(this), m_role); }

void SymbolTile::paintEvent(QPaintEvent*) {
    const QColor colour = color();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    // setAlphaF replaces the copy's alpha outright, so the wash always uses the look's opacity,
    // whatever alpha the source colour had.
    fill.setAlphaF(m_look.fillOpacity);
    p.fillPath(continuousRect(QRectF(rect()), m_look.cornerRadius), fill);
    Symbols::draw(p, QRectF(rect()), m_symbol, colour, m_look.glyphSize);
}

}  // namespace tolm::ui
