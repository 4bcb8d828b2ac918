#include "ui/AppMark.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "ui/Symbols.h"
#include "ui/TolmTheme.h"

#include <algorithm>

namespace tolm::ui {
namespace {

// The symbol's em square against the disc's diameter (as the About window
// first drew it: a 34 px symbol on a 78 px disc).
constexpr double kSymbolScale = 34.0 / 78.0;
// Icon files keep this fraction of their side free on each edge, so the disc
// is not cut by a theme's rounding or by anti-aliasing.
constexpr double kIconMargin = 1.0 / 16.0;
// The side the SVG document is laid out in.
constexpr int kSvgSide = 256;

QRectF discIn(const QRectF& box) {
    const double side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

// Laid out large and scaled down, so small icons keep the exact outline.
constexpr double kLayoutSize = 1000.0;

// The drive symbol's outline at kLayoutSize, centred on the origin the way
// Symbols::draw centres a glyph (on its em box, not its ink). Made once: the
// window icon alone draws the mark at eight sizes while the program starts.
const QPainterPath& layoutSymbol() {
    static const QPainterPath path = [] {
        QPainterPath outline;
        const QString text = Symbols::glyph("internaldrive");
        if (text.isEmpty() || !Symbols::fontAvailable()) return outline;
        const QFont font = Symbols::font(kLayoutSize);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text);
        outline.addText(QPointF(-width / 2, (metrics.ascent() - metrics.descent()) / 2), font, text);
        return outline;
    }();
    return path;
}

// The drive symbol as a path centred in the disc.
QPainterPath symbolPath(const QRectF& disc) {
    const QPainterPath& path = layoutSymbol();
    if (path.isEmpty()) return path;
    const double scale = disc.width() * kSymbolScale / kLayoutSize;
    QTransform place;
    place.translate(disc.center().x(), disc.center().y());
    place.scale(scale, scale);
    return place.map(path);
}

QByteArray number(double value) { return QByteArray::number(value, 'f', 2); }

QByteArray colorText(const QColor& color) { return color.name(QColor::HexRgb).toLatin1(); }

// SVG path data for a painter path (moves, lines and cubic curves).
QByteArray svgPathData(const QPainterPath& path) {
    QByteArray data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            data += "M" + number(e.x) + " " + number(e.y);
        } else if (e.isLineTo()) {
            data += "L" + number(e.x) + " " + number(e.y);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += "C" + number(e.x) + " " + number(e.y) + " " + number(c2.x) + " " + number(c2.y) + " " +
                    number(end.x) + " " + number(end.y);
            i += 2;
        }
    }
    return data;
}

}  // namespace

void paintAppMark(QPainter& painter, const QRectF& box) {
    const QRectF disc = discIn(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(placedIn(brandGradient(), disc)));
    painter.drawEllipse(disc);
    painter.fillPath(symbolPath(disc), Qt::white);
    painter.restore();
}

QImage appMarkImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double margin = side * kIconMargin;
    paintAppMark(painter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin));
    return image;
}

QIcon appIcon() {
    QIcon icon;
    for (int side : kAppIconSizes) icon.addPixmap(QPixmap::fromImage(appMarkImage(side)));
    return icon;
}

QByteArray appMarkSvg() {
    const double margin = kSvgSide * kIconMargin;
    const QRectF disc(margin, margin, kSvgSide - 2 * margin, kSvgSide - 2 * margin);
    const QLinearGradient gradient = placedIn(brandGradient(), disc);
    const QPainterPath symbol = symbolPath(disc);

    const QByteArray side = QByteArray::number(kSvgSide);
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
                     "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    svg += "  <defs>\n    <linearGradient id=\"brand\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
           number(gradient.start().x()) + "\" y1=\"" + number(gradient.start().y()) + "\" x2=\"" +
           number(gradient.finalStop().x()) + "\" y2=\"" + number(gradient.finalStop().y()) + "\">\n";
    for (const QGradientStop& stop : gradient.stops()) {
        svg += "      <stop offset=\"" + number(stop.first) + "\" stop-color=\"" + colorText(stop.second) + "\"/>\n";
    }
    svg += "    </linearGradient>\n  </defs>\n";
    svg += "  <circle cx=\"" + number(disc.center().x()) + "\" cy=\"" + number(disc.center().y()) + "\" r=\"" +
           number(disc.width() / 2) + "\" fill=\"url(#brand)\"/>\n";
    if (!symbol.isEmpty()) {
        const char* rule = symbol.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
        svg += "  <path fill=\"#ffffff\" fill-rule=\"" + QByteArray(rule) + "\" d=\"" + svgPathData(symbol) + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tolm::ui
