/*
 * Paints a fixed-size tile: a continuous-corner rectangle in the look's colour at fillOpacity,
 * with the symbol centred over it in full colour.
 */
#include "ui/SymbolTile.h"

#include <QPainter>

#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

SymbolTile::SymbolTile(const Look& look, QWidget* parent) : QWidget(parent), m_look(look) {
    setFixedSize(look.side, look.side);
}

void SymbolTile::paintEvent(QPaintEvent*) {
    // The theme is read on each paint.
    const TolmTheme theme = themeOf(this);
    const QColor colour = m_look.colour(theme);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(m_look.fillOpacity);
    p.fillPath(continuousRect(rect(), m_look.cornerRadius), fill);
    Symbols::draw(p, rect(), m_look.symbol, colour, m_look.glyphSize);
}

}  // namespace tolm::ui
