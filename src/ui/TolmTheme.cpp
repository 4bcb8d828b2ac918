/*
 * Builds the light and dark palettes as plain colour values, along with the gradients and blends
 * drawn from them. Gradients are made in object-bounding mode so one value fits any shape, and
 * placedIn fixes such a gradient to a rectangle when the shape's own bounds are not the frame.
 */
#include "ui/TolmTheme.h"

#include <algorithm>

namespace tolm::ui {
namespace {

// Opaque sRGB colour from 0–255 channels.
QColor rgb(int r, int g, int b) { return QColor::fromRgb(r, g, b); }

QLinearGradient diagonal(const QColor& first, const QColor& second) {
    // Object-bounding coordinates let one gradient value serve any shape, the
    // way the palette hands out gradients without knowing the frame.
    QLinearGradient g(0, 0, 1, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, first);
    g.setColorAt(1, second);
    return g;
}

}  // namespace

// Any scheme other than dark gets the light colours.
TolmTheme::TolmTheme(Scheme scheme) : isDark(scheme == Scheme::dark) {
    if (isDark) {
        ground = rgb(12, 11, 18);
        groundHi = rgb(22, 21, 31);
        surface = rgb(27, 26, 38);
        surfaceHi = rgb(38, 36, 51);
        ink = rgb(246, 244, 238);
        inkSoft = rgb(152, 146, 168);
        // The only translucent colour: white at 8% opacity here, and black at 8% in the light
        // palette.
        hairline = QColor::fromRgbF(1, 1, 1, 0.08f);
        accent = rgb(245, 166, 35);
        accentSoft = rgb(255, 210, 122);
        alert = rgb(255, 90, 77);
    } else {
        ground = rgb(239, 237, 243);
        groundHi = rgb(248, 247, 251);
        surface = rgb(255, 255, 255);
        surfaceHi = rgb(251, 250, 254);
        ink = rgb(23, 22, 31);
        inkSoft = rgb(107, 102, 120);
        hairline = QColor::fromRgbF(0, 0, 0, 0.08f);
        accent = rgb(224, 133, 26);
        accentSoft = rgb(246, 197, 106);
        alert = rgb(216, 64, 46);
    }
}

QLinearGradient TolmTheme::orbGradient(const QColor& color) const {
    // In the light palette both fractions are 0, so each stop is the colour itself, made opaque by
    // blended.
    const double lift = isDark ? 0.18 : 0.0;
    const double press = isDark ? 0.12 : 0.0;
    return diagonal(blended(color, Qt::white, lift), blended(color, Qt::black, press));
}

QLinearGradient brandGradient() { return diagonal(rgb(255, 194, 75), rgb(240, 133, 28)); }

QLinearGradient placedIn(const QLinearGradient& objectGradient, const QRectF& rect) {
    // Maps object-bounding coordinates into rect: with rect (10, 20, 100×50), the stop (1, 1)
    // lands on (110, 70).
    const auto at = [&](QPointF p) {
        return QPointF(rect.left() + p.x() * rect.width(), rect.top() + p.y() * rect.height());
    };
    QLinearGradient g(at(objectGradient.start()), at(objectGradient.finalStop()));
    g.setStops(objectGradient.stops());
    return g;
}

// Example: blended(black, white, 0.25) gives every channel 0.25, about (64, 64, 64), at full
// opacity.
QColor blended(const QColor& base, const QColor& other, double fraction) {
    const auto srgb = [](const QColor& c) {
        // Anything that cannot be read as sRGB counts as clear: all channels 0.
        return c.isValid() ? c.toRgb() : QColor::fromRgbF(0, 0, 0, 0);
    };
    const QColor a = srgb(base);
    const QColor b = srgb(other);
    const double f = std::clamp(fraction, 0.0, 1.0);
    const auto mix = [f](float x, float y) { return static_cast<float>((1 - f) * x + f * y); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), 1.0f);
}

// Sets the top byte so the row's tint is read as fully opaque ARGB.
QColor tint(model::Screen screen) { return QColor::fromRgb(0xFF000000u | model::screenRow(screen).tint); }

QColor amberButtonInk() { return rgb(21, 20, 15); }
QColor paletteSand() { return rgb(230, 225, 212); }
QColor paletteAmber() { return rgb(232, 160, 44); }
QColor paletteCream() { return rgb(246, 215, 154); }
QColor paletteRust() { return rgb(192, 73, 47); }

}  // namespace tolm::ui
