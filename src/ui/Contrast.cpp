/*
 * Measures colours by relative luminance and contrast ratio, then uses those measures to pick or
 * adjust inks and fills. inkOn and softInkOn choose the text colour for a given fill. readableOn
 * pushes a colour toward black or white until it reaches a ratio. readableText applies readableOn
 * across the palette's grounds, and readableUnder applies it across a brush's colours.
 * paintedContrast raises the target ratio for small fonts.
 */
#include "ui/Contrast.h"

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

#include "ui/TolmTheme.h"

namespace tolm::ui {
namespace {

// Undoes the sRGB transfer curve to get the linear light of a 0 to 1 channel: a straight line
// below the threshold, a power curve above it.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& color) {
    const QColor c = color.toRgb();
    // Green weighs most, so pure green (0.7152) reads far brighter than pure blue (0.0722).
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composited(const QColor& top, const QColor& under) {
    const QColor t = top.toRgb();
    // The top colour's own alpha is the weight of the mix over the opaque under colour.
    return blended(under, t, t.alphaF());
}

QColor inkOn(const QColor& fill) {
    const QColor white(Qt::white);
    const QColor dark = amberButtonInk();
    // Ties go to white.
    return contrastRatio(white, fill) >= contrastRatio(dark, fill) ? white : dark;
}

QColor softInkOn(const QColor& fill, double opacity) {
    QColor soft = inkOn(fill);
    soft.setAlphaF(static_cast<float>(opacity));
    // The soft ink is judged as it shows over the fill, so an opacity that fades it below the
    // ratio gets it deepened back.
    return readableOn(composited(soft, fill), fill);
}

double paintedContrast(const QFont& font, double ratio) {
    // Targets below text contrast, such as outlines, are never raised. A 12-pixel font asking for
    // 4.5 gets 7.0, while a 16-pixel font keeps 4.5.
    if (ratio < kTextContrast) return ratio;
    // The size the font resolves to, whether it was given in pixels or points.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return pixels < kSmallTextPixels ? std::max(ratio, kSmallTextContrast) : ratio;
}

QColor readableOn(const QColor& color, const QColor& background, double ratio) {
    const bool darker = relativeLuminance(color) <= relativeLuminance(background);
    const QColor toward = darker ? QColor(Qt::black) : QColor(Qt::white);
    QColor result = blended(color, color, 0);
    // Moves one hundredth of the way toward black or white per step and stops at the first step
    // that reaches the ratio; after 100 steps the last mix is returned whether it reaches the
    // ratio or not.
    for (int step = 1; step <= 100 && contrastRatio(result, background) < ratio; ++step) {
        result = blended(color, toward, step / 100.0);
    }
    return result;
}

QColor readableText(const QColor& color, const TolmTheme& theme, double ratio) {
    const double luminance = relativeLuminance(color);
    const bool meantForAFill =
        theme.isDark ? luminance <= relativeLuminance(theme.surfaceHi) : luminance >= relativeLuminance(theme.ground);
    if (meantForAFill) return color;
    QColor result = color;
    // The grounds lie close together: a second pass settles the rare case
    // where a later step undid an earlier one's margin.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QColor& ground : {theme.ground, theme.groundHi, theme.surface, theme.surfaceHi}) {
            // Each ground is judged as it shows over the card surface, so a translucent ground
            // counts as the colour it shows.
            result = readableOn(result, composited(ground, theme.surface), ratio);
        }
    }
    return result;
}

QBrush readableUnder(const QBrush& fill, const QColor& ink, double ratio) {
    // For a solid fill the ink is the background: the fill moves away from the ink, so it darkens
    // under white ink.
    if (fill.style() == Qt::SolidPattern) return QBrush(readableOn(fill.color(), ink, ratio));
    const QGradient* gradient = fill.gradient();
    // Radial, conical, texture and other brushes pass through unchanged.
    if (gradient == nullptr || gradient->type() != QGradient::LinearGradient) return fill;
    // The copy keeps the gradient's endpoints and spread; only its stop colours change.
    QLinearGradient deepened = *static_cast<const QLinearGradient*>(gradient);
    QGradientStops stops = deepened.stops();
    for (QGradientStop& stop : stops) stop.second = readableOn(stop.second, ink, ratio);
    deepened.setStops(stops);
    return QBrush(deepened);
}

}  // namespace tolm::ui
