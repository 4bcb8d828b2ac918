#pragma once
// The pure geometry of the bubble chart: where a bubble's icon, label and size
// go at a given radius, how a label is shortened to fit, where the tooltip
// sits, and which circle lies under a point. No widgets; any thread.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "ui/CirclePacking.h"

namespace tolm::ui {

// What one bubble of radius r carries, in chart pixels.
struct BubbleDecor {
    bool showIcon = false;
    QRectF iconRect;  // square, when showIcon
    bool showLabel = false;
    double labelPixelSize = 0;  // semibold system font
    QPointF labelCenter;
    bool showSize = false;     // the byte amount, when it fits in 1.5 × r
    double sizePixelSize = 0;  // medium system font
    QPointF sizeCenter;
};

BubbleDecor bubbleDecor(QPointF center, double radius, bool hasIcon);

// The whole label when measure(label) ≤ maxWidth; otherwise the longest
// prefix of whole user-perceived characters followed by "…" that fits (down
// to one character); empty when nothing fits or the label is empty.
QString fitLabel(const QString& label, double maxWidth, const std::function<double(const QString&)>& measure);

// A font as the bubble's words need it: the advance of a line and the height
// of one, in pixels.
struct TextMeasure {
    std::function<double(const QString&)> width;
    double lineHeight = 0;
};

// What a bubble writes and where, in chart pixels: the label as shortened to
// fit and the size text, each with the box it is drawn centred in. An empty
// text is not drawn (its box is empty).
struct BubbleText {
    QString label;
    QRectF labelBox;
    QString size;
    QRectF sizeBox;
};

// The words of a bubble of `radius` at `center` laid out by `decor`: the
// label fitted to 1.5 × radius (fitLabel); the size text only when it is no
// wider than that. The size's line never overlaps the label's: it starts no
// higher than where the label's line ends, and is left out when it would
// then reach past the circle.
BubbleText bubbleText(const BubbleDecor& decor, QPointF center, double radius, const QString& label,
                      const QString& size, const TextMeasure& labelFont, const TextMeasure& sizeFont);

// The tooltip's top-left corner for a pointer at `hover` in a chart of `size`:
// 12 pixels right and below the pointer, but no closer than 220 pixels to the
// right edge and 56 to the bottom edge, and never negative.
QPointF tooltipOrigin(QPointF hover, QSizeF size);

// Index of the smallest circle containing the point (the first of equal
// smallest radii); none when no circle contains it.
std::optional<size_t> circleAt(const std::vector<PackedCircle>& circles, QPointF point);

}  // namespace tolm::ui
