#pragma once
// One row of a card list (the largest files, the applications, the duplicate
// sets) as the list's delegate paints it: a card of `radius`, and the
// keyboard focus ring inside its edge when `focusRing` is set. A row's action
// button is drawn by CapsuleButton::paintFace, as the button draws itself.
//
// A one-line card (the applications, the largest files) is laid out by
// CardRowLayout: a leading mark, a name over a detail line, and boxes cut
// off its trailing end from the right. Lengths in device-independent pixels.
// Main thread only.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include "ui/TolmTheme.h"

class QPainter;

namespace tolm::ui {

void paintCardRow(QPainter& painter, const QRectF& row, const TolmTheme& theme, double radius, bool focusRing);

class CardRowLayout {
public:
    static constexpr double kPadX = 10;     // inside the card, left and right
    static constexpr double kPadY = 7;      // inside the card, top and bottom
    static constexpr double kSpacing = 12;  // between the parts

    static QFont nameFont();    // the first line
    static QFont detailFont();  // the line under it
    static QFont figureFont();  // a size or a total at the trailing end

    // The card's height: the two lines, or a leading mark `markHeight` tall
    // when that is taller, within the padding; whole pixels.
    static int height(double markHeight = 0);

    // `card` excludes the gap below it.
    explicit CardRowLayout(const QRectF& card);

    // Cuts a box `width` wide and as tall as the card's inside off the
    // trailing end; the next one goes left of it.
    QRectF takeTrailing(double width);
    // Cuts a box `width` wide and as tall as the card's inside off the
    // leading end; the text starts right of it.
    QRectF takeLeading(double width);
    // What is left between the two ends: the place of the two lines.
    QRectF text() const;

private:
    QRectF m_inner;
    double m_left;
    double m_right;
};

// The baseline that centres one line of `font` vertically on `box`.
double centredBaseline(const QRectF& box, const QFont& font);

// The name (CardRowLayout::nameFont) over its detail line (detailFont,
// shortened in the middle), the pair centred vertically in `box`.
void paintNameOverDetail(QPainter& painter, const QRectF& box, const QString& name, const QColor& nameColor,
                         Qt::TextElideMode nameElide, const QString& detail, const QColor& detailColor);

}  // namespace tolm::ui
