/*
 * Paints a fixed-size square with a radial gradient in the mark's colour and then the symbol over
 * it; the setters only store a value and repaint.
 */
#include "ui/widgets/GlowMark.h"

#include <QPainter>
#include <QRadialGradient>

#include <utility>

#include "ui/Symbols.h"

namespace tolm::ui {

GlowMark::GlowMark(std::string symbol, const QColor& color, const GlowLook& look, QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_color(color), m_look(look) {
    // Fixed to look.side, so no layout can stretch or squash the glow.
    setFixedSize(look.side, look.side);
}

void GlowMark::setColor(const QColor& color) {
    m_color = color;
    update();
}

void GlowMark::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    update();
}

void GlowMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A blurred disc, drawn as a radial fade from the centre.
    const QRectF box(rect());
    QRadialGradient glow(box.center(), m_look.glowRadius);
    QColor core = m_color;
    core.setAlphaF(static_cast<float>(m_look.coreOpacity));
    QColor edge = m_color;
    edge.setAlphaF(0.0f);
    glow.setColorAt(0.0, core);
    glow.setColorAt(m_look.coreStop, core);
    // With the defaults, opacity 0.5 holds out to 0.4 of 48, about 19 px, then fades to nothing at
    // 48 px.
    glow.setColorAt(1.0, edge);
    painter.fillRect(box, glow);
    Symbols::draw(painter, box, m_symbol, m_color, m_look.symbolSize);
}

}  // namespace tolm::ui
