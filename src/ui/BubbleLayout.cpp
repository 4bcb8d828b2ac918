/*
 * Works out a bubble's icon and text placement from its radius alone; bubbleText then fits the
 * actual words into that layout with measurements the caller supplies, shortening the label with
 * fitLabel and checking the size line against the circle. tooltipOrigin and circleAt serve pointer
 * handling over the packed circles.
 */
#include "ui/BubbleLayout.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tolm::ui {

BubbleDecor bubbleDecor(QPointF center, double r, bool hasIcon) {
    BubbleDecor d;
    const double cx = center.x(), cy = center.y();
    // Below radius 24 the icon is dropped and the bubble falls back to a label alone.
    if (hasIcon && r >= 24) {
        d.showIcon = true;
        // Example r = 40: icon side 24.8 centred 9.6 above cy, label 10.4 px at cy + 16.8, no size
        // line since r < 50; at r = 28 the icon grows to 0.85 r, sits centred, and no label is
        // shown.
        const double side = r >= 32 ? r * 0.62 : r * 0.85;
        const double iconY = r >= 32 ? cy - 0.24 * r : cy;
        d.iconRect = QRectF(cx - side / 2, iconY - side / 2, side, side);
        d.showLabel = r >= 32;
        d.labelPixelSize = std::min(0.26 * r, 15.0);
        d.labelCenter = QPointF(cx, r >= 50 ? cy + 0.3 * r : cy + 0.42 * r);
    } else {
        d.showLabel = r >= 20;
        // The label size is 0.4 r held between 9 and 15 px; r = 30 gives 12 px.
        d.labelPixelSize = std::min(std::max(0.4 * r, 9.0), 15.0);
        d.labelCenter = QPointF(cx, r >= 50 ? cy - 8 : cy);
    }
    d.showSize = r >= 50;
    d.sizePixelSize = std::min(0.2 * r, 13.0);
    d.sizeCenter = QPointF(cx, cy + 0.52 * r);
    return d;
}

QString fitLabel(const QString& label, double maxWidth, const std::function<double(const QString&)>& measure) {
    if (label.isEmpty()) return {};
    if (measure(label) <= maxWidth) return label;
    // Cut only between user-perceived characters, never inside one.
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, label);
    // Each boundary after a grapheme is stored, the last being the label's length.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.push_back(at);
    const size_t n = ends.size();
    // Tries prefixes from all graphemes but the last down to the first alone: abc gives ab… then
    // a…. A label of one grapheme that does not fit skips the loop and yields empty.
    for (size_t k = n - 1; k >= 1; --k) {
        const QString tryText = label.left(ends[k - 1]) + QChar(0x2026);
        if (measure(tryText) <= maxWidth) return tryText;
    }
    return {};
}

namespace {

// A line of `width` centred on `centre`, a pixel of room either side.
QRectF lineBox(QPointF centre, double width, double height) {
    return QRectF(centre.x() - width / 2 - 1, centre.y() - height / 2, width + 2, height);
}

bool insideCircle(const QRectF& box, QPointF center, double radius) {
    // The box corner farthest from the centre decides: the box lies inside when that corner does.
    const double dx = std::max(std::abs(box.left() - center.x()), std::abs(box.right() - center.x()));
    const double dy = std::max(std::abs(box.top() - center.y()), std::abs(box.bottom() - center.y()));
    return std::hypot(dx, dy) <= radius;
}

}  // namespace

BubbleText bubbleText(const BubbleDecor& decor, QPointF center, double radius, const QString& label,
                      const QString& size, const TextMeasure& labelFont, const TextMeasure& sizeFont) {
    BubbleText text;
    const double maxWidth = 1.5 * radius;
    if (decor.showLabel) {
        text.label = fitLabel(label, maxWidth, labelFont.width);
        if (!text.label.isEmpty())
            text.labelBox = lineBox(decor.labelCenter, labelFont.width(text.label), labelFont.lineHeight);
    }
    if (decor.showSize && !size.isEmpty()) {
        const double w = sizeFont.width(size);
        QRectF box = lineBox(decor.sizeCenter, w, sizeFont.lineHeight);
        // Under an icon the name sits low and its line can reach the size's:
        // the size then moves down to start where the name's line ends, and
        // is left out when that takes it past the circle's edge.
        if (!text.labelBox.isEmpty() && box.top() < text.labelBox.bottom()) box.moveTop(text.labelBox.bottom());
        if (w <= maxWidth && insideCircle(box, center, radius)) {
            text.size = size;
            text.sizeBox = box;
        }
    }
    return text;
}

QPointF tooltipOrigin(QPointF hover, QSizeF size) {
    // Example: hover (500, 10) in a 600 × 400 chart gives (380, 22).
    return QPointF(std::min(hover.x() + 12, std::max(size.width() - 220, 0.0)),
                   std::min(hover.y() + 12, std::max(size.height() - 56, 0.0)));
}

std::optional<size_t> circleAt(const std::vector<PackedCircle>& circles, QPointF point) {
    std::optional<size_t> best;
    for (size_t i = 0; i < circles.size(); ++i) {
        const PackedCircle& c = circles[i];
        // A point exactly on the edge counts as inside.
        if (std::hypot(point.x() - c.center.x(), point.y() - c.center.y()) > c.radius) continue;
        if (!best || c.radius < circles[*best].radius) best = i;
    }
    return best;
}

}  // namespace tolm::ui
