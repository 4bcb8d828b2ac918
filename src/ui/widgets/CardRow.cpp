/*
 * Paints one card row. paintCardRow draws the card and an optional focus ring. CardRowLayout then
 * cuts the card's padded inside into leading and trailing boxes, leaving the middle for text, and
 * paintNameOverDetail fills that middle with two lines. height() and paintNameOverDetail use the
 * same two fonts and the same 1 px gap between lines, so a card sized by height() fits the block
 * that is painted into it.
 */
#include "ui/widgets/CardRow.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/widgets/ElidedLine.h"
#include "ui/widgets/Surfaces.h"

namespace tolm::ui {

void paintCardRow(QPainter& painter, const QRectF& row, const TolmTheme& theme, double radius, bool focusRing) {
    paintCard(painter, row, theme, radius);
    if (!focusRing) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the path, so insetting by half its width keeps the whole ring
    // inside the card. Shrinking the radius by the same half keeps the ring's corners parallel to
    // the card's.
    const double half = kFocusRingWidth / 2;
    painter.setPen(QPen(focusRingColor(theme), kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRect(row.adjusted(half, half, -half, -half), radius - half));
    painter.restore();
}

QFont CardRowLayout::nameFont() { return uiFont(13); }

QFont CardRowLayout::detailFont() { return monoFont(10); }

QFont CardRowLayout::figureFont() { return monoFont(13, QFont::Medium); }

int CardRowLayout::height(double markHeight) {
    const double text = QFontMetricsF(nameFont()).height() + 1 + QFontMetricsF(detailFont()).height();
    // If the two lines measure 30.4 px and there is no mark, the height is ceil(2 × 7 + 30.4) =
    // 45.
    return static_cast<int>(std::ceil(2 * kPadY + std::max(text, markHeight)));
}

CardRowLayout::CardRowLayout(const QRectF& card)
    : m_inner(card.adjusted(kPadX, kPadY, -kPadX, -kPadY)), m_left(m_inner.left()), m_right(m_inner.right()) {}

QRectF CardRowLayout::takeTrailing(double width) {
    const QRectF box(m_right - width, m_inner.top(), width, m_inner.height());
    // The next trailing box ends kSpacing to the left of this one. Cuts can push m_right past
    // m_left; text() clamps the width to 0.
    m_right -= width + kSpacing;
    return box;
}

QRectF CardRowLayout::takeLeading(double width) {
    const QRectF box(m_left, m_inner.top(), width, m_inner.height());
    m_left = box.right() + kSpacing;
    return box;
}

QRectF CardRowLayout::text() const {
    return QRectF(m_left, m_inner.top(), std::max(0.0, m_right - m_left), m_inner.height());
}

double centredBaseline(const QRectF& box, const QFont& font) {
    const QFontMetricsF metrics(font);
    // Offsetting the centre by half of (ascent − descent) puts the midpoint of the glyphs' span on
    // the box's centre line.
    return box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
}

void paintNameOverDetail(QPainter& painter, const QRectF& box, const QString& name, const QColor& nameColor,
                         Qt::TextElideMode nameElide, const QString& detail, const QColor& detailColor) {
    const QFont nameFont = CardRowLayout::nameFont();
    const QFont detailFont = CardRowLayout::detailFont();
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    const double block = nameMetrics.height() + 1 + detailMetrics.height();
    // The two-line block is centred in the box. The name's baseline is at top + ascent, and the
    // detail's baseline is one name height plus 1 px below top, plus its own ascent.
    const double top = box.center().y() - block / 2;
    drawElidedLine(painter, box, top + nameMetrics.ascent(), name, nameFont, nameColor, Qt::AlignLeft, nameElide);
    drawElidedLine(painter, box, top + nameMetrics.height() + 1 + detailMetrics.ascent(), detail, detailFont,
                   detailColor, Qt::AlignLeft, Qt::ElideMiddle);
}

}  // namespace tolm::ui
