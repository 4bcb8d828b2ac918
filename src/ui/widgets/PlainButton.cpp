/*
 * Makes a borderless text-and-symbol button. The label colour is resolved on every paint from a
 * fixed colour or a theme role. The symbol, gap and text are measured as one group that is centred
 * horizontally, and the same measurements feed sizeHint. Keyboard focus adds a pixel-aligned
 * underline under the text. A menu, when one is set, pops up on every click at the button's
 * bottom-left corner.
 */
#include "ui/widgets/PlainButton.h"

#include <QFocusEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Contrast.h"
#include "ui/KeyboardFocus.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

PlainButton::PlainButton(const QString& text, const QFont& font, ThemeRole role, std::string symbol, QWidget* parent)
    : QAbstractButton(parent), m_role(role), m_symbol(std::move(symbol)) {
    followKeyboardFocus(this);
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The corner is mapped to global coordinates because popup() places the menu on the
        // screen.
        if (m_menu) m_menu->popup(mapToGlobal(rect().bottomLeft()));
    });
}

void PlainButton::setRole(ThemeRole role) {
    m_role = role;
    update();
}

void PlainButton::setFixedColor(std::optional<QColor> color) {
    m_fixed = std::move(color);
    update();
}

void PlainButton::setSymbol(std::string symbol) {
    // An unchanged symbol skips the geometry update, because the size hint depends on whether a
    // symbol is present.
    if (symbol == m_symbol) return;
    m_symbol = std::move(symbol);
    updateGeometry();
    update();
}

void PlainButton::setOpacity(double opacity) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

void PlainButton::setMenu(QMenu* menu) { m_menu = menu; }

QColor PlainButton::color() const {
    const TolmTheme theme = themeOf(this);
    QColor ink = readableText(m_fixed ? *m_fixed : roleColor(theme, m_role), theme);
    // A disabled button keeps 35 % of the colour's alpha.
    if (!isEnabled()) ink.setAlphaF(ink.alphaF() * 0.35f);
    return ink;
}

// QFont::pixelSize() is -1 for a font sized in points, so such a font falls back to a 12 px
// symbol.
double PlainButton::symbolSize() const { return font().pixelSize() > 0 ? font().pixelSize() : 12.0; }

// Example: a 12 px symbol gets a box of ceil(13.8) = 14 px; an empty symbol takes no room at all.
double PlainButton::symbolBox() const { return m_symbol.empty() ? 0.0 : std::ceil(symbolSize() * 1.15); }

QSize PlainButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 4;
    // Example: 40 px of text with a 14 px symbol box gives 40 + 4 + 14 + 6 = 64 px. The gap is
    // counted only when both a symbol and text are present.
    if (!m_symbol.empty()) width += static_cast<int>(symbolBox()) + (text().isEmpty() ? 0 : kSymbolGap);
    return {width, std::max(metrics.height(), static_cast<int>(symbolBox())) + 4};
}

void PlainButton::paintEvent(QPaintEvent*) {
    // At zero opacity nothing is drawn, but the widget still takes clicks.
    if (m_opacity <= 0.0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pressed button is drawn at 60 % of its set opacity.
    p.setOpacity(m_opacity * (isDown() ? 0.6 : 1.0));
    const QColor ink = color();
    // The label (symbol, gap, text) is centred as one group.
    const QFontMetrics metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const double gap = !m_symbol.empty() && !text().isEmpty() ? kSymbolGap : 0;
    const double groupWidth = symbolBox() + gap + textWidth;
    double x = std::round((width() - groupWidth) / 2);
    if (!m_symbol.empty()) {
        Symbols::draw(p, QRectF(x, 0, symbolBox(), height()), m_symbol, ink, symbolSize());
        x += symbolBox() + gap;
    }
    // A symbol-only button stops here, so it never shows the focus underline.
    if (text().isEmpty()) return;
    p.setPen(ink);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (showsKeyboardFocus(this)) {
        // The keyboard's underline, on whole pixels: a font's own underline
        // lands between two rows and blends into the ground.
        const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        const int thickness = std::max(1, metrics.lineWidth());
        p.fillRect(QRect(static_cast<int>(x), baseline + metrics.underlinePos(), static_cast<int>(std::ceil(textWidth)),
                         thickness),
                   ink);
    }
}

}  // namespace tolm::ui
