/*
 * Paints glows and drop shadows from precomputed images instead of blurring every frame. Discs
 * become radial gradients whose stops follow a Gaussian edge. Any other shape is rasterised to an
 * alpha mask, blurred with three box passes per axis, tinted, and cached in a static hash keyed by
 * the shape's geometry, blur, colour and device pixel ratio. drawShadow moves the shape to the
 * origin before building the key, then places the cached image at the shape's bounds plus the
 * stored origin and offset.
 */
#include "ui/SoftShadow.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolm::ui {
namespace {

// Sigma is half the blur radius, and a negative radius counts as zero: a blur of 8 gives sigma 4.
double sigmaOf(double blurRadius) { return std::max(0.0, blurRadius) / 2.0; }

// One pass of a running-sum box blur along rows (stride 1) or columns.
void boxPass(std::vector<float>& data, int width, int height, int radius, bool rows) {
    // A zero or negative box radius leaves the data unchanged.
    if (radius <= 0) return;
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const int step = rows ? 1 : width;
    // The line is copied first so the running sum reads unblurred values while `base` is
    // overwritten in place.
    std::vector<float> line(static_cast<size_t>(length));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int i = 0; i < lines; ++i) {
        float* base = data.data() + (rows ? static_cast<ptrdiff_t>(i) * width : i);
        for (int k = 0; k < length; ++k) line[static_cast<size_t>(k)] = base[k * step];
        float sum = 0;
        // Samples outside the line count as zero, so the edges fade toward transparent instead of
        // repeating the border value.
        auto at = [&](int k) { return (k < 0 || k >= length) ? 0.0f : line[static_cast<size_t>(k)]; };
        for (int k = -radius; k <= radius; ++k) sum += at(k);
        for (int k = 0; k < length; ++k) {
            base[k * step] = sum * scale;
            // Slides the window one step: the sample entering on the right is added and the one
            // leaving on the left is dropped. With radius 1, the window moves from -1..1 to 0..2.
            sum += at(k + radius + 1) - at(k - radius);
        }
    }
}

QImage blurredShape(const QPainterPath& shape, double blurRadius, const QColor& color, qreal dpr, QPointF* origin) {
    const double reach = blurReach(blurRadius);
    // The bounds grow by the reach on every side so the blur's tail fits: a blur of 8 gives sigma
    // 4 and a reach of 12 pixels.
    const QRectF bounds = shape.boundingRect().adjusted(-reach, -reach, reach, reach);
    // The mask is sized in device pixels and is at least 1×1.
    const int w = std::max(1, static_cast<int>(std::ceil(bounds.width() * dpr)));
    const int h = std::max(1, static_cast<int>(std::ceil(bounds.height() * dpr)));
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The painter is scoped so it finishes before the mask's scanlines are read.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, Qt::black);
    }
    std::vector<float> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = row[x] / 255.0f;
    }
    // Three box passes per direction approximate a Gaussian of the same sigma.
    const double sigma = sigmaOf(blurRadius) * dpr;
    // Box radius for the given sigma in device pixels. For sigma 4, sqrt(65) ≈ 8.06, so (8.06 − 1)
    // / 2 ≈ 3.53, which rounds to 4 and gives a box 9 pixels wide.
    const int box = static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, w, h, box, true);
        boxPass(alpha, w, h, box, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QColor c = color.toRgb();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Clamped because the float sums can drift slightly outside 0..1. Scaling by the
            // colour's alpha makes a translucent colour give a fainter shadow.
            const float a =
                std::clamp(alpha[static_cast<size_t>(y) * w + x], 0.0f, 1.0f) * static_cast<float>(c.alphaF());
            row[x] = qPremultiply(qRgba(c.red(), c.green(), c.blue(), static_cast<int>(a * 255 + 0.5f)));
        }
    }
    // The device pixel ratio makes drawImage map the image back to its logical size.
    out.setDevicePixelRatio(dpr);
    *origin = bounds.topLeft();
    return out;
}

// One blurred image, plus where its top-left corner sits.
struct CachedShadow {
    QImage image;
    QPointF origin;  // relative to the shape's own coordinates
};

QString keyOf(const QPainterPath& shape, double blurRadius, const QColor& color, qreal dpr) {
    // Coordinates are written to two decimals, so shapes whose points round alike share one image.
    QString key = QStringLiteral("%1|%2|%3|").arg(blurRadius).arg(color.rgba()).arg(dpr);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        key += QStringLiteral("%1,%2,%3;").arg(e.type).arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2);
    }
    return key;
}

}  // namespace

// Three sigma, rounded up: a blur of 5 gives 7.5, which becomes 8.
double blurReach(double blurRadius) { return std::ceil(3.0 * sigmaOf(blurRadius)); }

void fillBlurredDisc(QPainter& painter, QPointF center, double radius, double blurRadius, const QColor& color) {
    const double sigma = sigmaOf(blurRadius);
    // Below sigma 0.5 (a blur under 1) the disc is drawn as a plain filled ellipse.
    if (sigma < 0.5) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(center, radius, radius);
        painter.restore();
        return;
    }
    const double outer = radius + 3.0 * sigma;
    // The centre of a blurred disc dims when the blur is wide against the disc.
    const double peak = 1.0 - std::exp(-(radius * radius) / (2.0 * sigma * sigma));
    QRadialGradient gradient(center, outer);
    constexpr int kStops = 24;
    for (int i = 0; i <= kStops; ++i) {
        const double d = outer * i / kStops;
        // The edge is 0.5 at the disc's radius and about 0.0013 at `outer`, three sigma beyond it.
        const double edge = 0.5 * std::erfc((d - radius) / (sigma * std::sqrt(2.0)));
        QColor stop = color;
        // Taking the smaller of edge and peak caps the centre at the dimmed peak.
        stop.setAlphaF(static_cast<float>(color.alphaF() * std::min(edge, peak)));
        gradient.setColorAt(static_cast<double>(i) / kStops, stop);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(center, outer, outer);
    painter.restore();
}

void drawShadow(QPainter& painter, const QPainterPath& shape, double blurRadius, const QColor& color, QPointF offset) {
    static QHash<QString, CachedShadow> cache;
    // Half-pixel steps: an animated blur (a card lifting) reuses a handful of
    // images instead of building one per frame.
    blurRadius = std::round(blurRadius * 2) / 2;
    // Without a paint device the ratio falls back to 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF bounds = shape.boundingRect();
    // Keyed on the shape moved to the origin, so one image serves every place.
    const QPainterPath local = shape.translated(-bounds.topLeft());
    const QString key = keyOf(local, blurRadius, color, dpr);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The whole cache is dropped once it holds more than 64 images, instead of evicting single
        // entries.
        if (cache.size() > 64) cache.clear();
        CachedShadow entry;
        entry.image = blurredShape(local, blurRadius, color, dpr, &entry.origin);
        it = cache.insert(key, entry);
    }
    // The origin is relative to the moved shape, whose bounds start at zero, so it is −reach on
    // each axis. The image lands at the shape's top-left minus the reach, plus the offset.
    painter.drawImage(bounds.topLeft() + it->origin + offset, it->image);
}

}  // namespace tolm::ui
