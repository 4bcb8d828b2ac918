/*
 * Sizes and paints a capsule chip from a label font, a monospaced amount font and an optional
 * symbol. The selected flag, changed only through setSelected, switches the fill to a 90% opaque
 * accent and derives the label and amount inks from that fill composited over the ground. The
 * public colour getters are the ones paintEvent uses, so what is painted and what is reported stay
 * the same.
 */
#include "ui/widgets/FilterChip.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "model/FormatBytes.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

constexpr double kPadX = 10;
constexpr double kPadY = 6;
constexpr double kGap = 6;
constexpr double kSymbolSize = 10;

QFont labelFont() { return uiFont(12); }
QFont amountFont() { return monoFont(10); }

}  // namespace

FilterChip::FilterChip(std::string symbol, const QString& label, qint64 amount, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_amount(amount) {
    followKeyboardFocus(this);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChip::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

QString FilterChip::amountText() const { return model::formatBytes(m_amount); }

QSize FilterChip::sizeHint() const {
    const QFontMetricsF label(labelFont());
    const QFontMetricsF amount(amountFont());
    // Padding on both sides plus label, gap and amount; a symbol adds its 10 px and another gap,
    // so the chip grows by 16 px.
    double width = 2 * kPadX + label.horizontalAdvance(text()) + kGap + amount.horizontalAdvance(amountText());
    if (!m_symbol.empty()) width += kSymbolSize + kGap;
    const double height = 2 * kPadY + std::max(label.height(), amount.height());
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

QColor FilterChip::fillColor() const {
    const TolmTheme t = themeOf(this);
    if (!m_selected) return t.surface;
    QColor fill = t.accent;
    // The fill is translucent, so the colour seen depends on what lies behind it.
    fill.setAlphaF(0.9f);
    return fill;
}

// Blends the translucent fill over the window's ground to get the colour actually seen, which the
// ink choice needs.
QColor FilterChip::shownFill() const { return composited(fillColor(), themeOf(this).ground); }

QColor FilterChip::labelColor() const {
    // On the selected chip's amber, the ink that reads on it as it shows over the page.
    return m_selected ? inkOn(shownFill()) : themeOf(this).ink;
}

QColor FilterChip::amountColor() const { return m_selected ? softInkOn(shownFill(), 0.7) : themeOf(this).inkSoft; }

void FilterChip::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(rect());
    p.fillPath(capsule(box), fillColor());
    // Only the unselected chip gets a hairline; the accent fill stands on its own.
    if (!m_selected) strokeCapsuleInside(p, box, t.hairline, 1.0);

    const QColor foreground = labelColor();
    const QColor amountColor = this->amountColor();

    double x = kPadX;
    const double midY = box.center().y();
    if (!m_symbol.empty()) {
        Symbols::draw(p, QRectF(x, midY - kSymbolSize / 2, kSymbolSize, kSymbolSize), m_symbol, foreground,
                      kSymbolSize);
        x += kSymbolSize + kGap;
    }
    // Centre each text's own line box on the chip's middle, like a
    // centre-aligned row of differently sized texts.
    auto drawText = [&](const QString& s, const QFont& font, const QColor& color) {
        const QFontMetricsF m(font);
        // The baseline that puts the line box's middle on midY: ascent 12 and descent 4 give a
        // baseline 4 px below the middle.
        const double baseline = midY + (m.ascent() - m.descent()) / 2;
        p.setFont(font);
        p.setPen(color);
        p.drawText(QPointF(x, baseline), s);
        // Each text moves x on by its width plus a gap, so the amount follows the label.
        x += m.horizontalAdvance(s) + kGap;
    };
    drawText(text(), labelFont(), foreground);
    drawText(amountText(), amountFont(), amountColor);

    if (showsKeyboardFocus(this)) {
        if (m_selected) {
            // An accent ring would vanish on the accent fill: the ring takes
            // the label's ink inside it, as the filled buttons' rings do.
            strokeCapsuleInside(p, box.adjusted(2, 2, -2, -2), foreground, kFocusRingWidth);
        } else {
            QPen pen(focusRingColor(t), kFocusRingWidth);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The unselected ring is stroked centred on a path inset by 1 px, not inside the
            // capsule as the selected one is.
            p.drawPath(capsule(box.adjusted(1, 1, -1, -1)));
        }
    }
}

}  // namespace tolm::ui
