#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

#include "ui/TolmTheme.h"

namespace tolm::ui {
namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composited(const QColor& top, const QColor& under) {
    const QColor t = top.toRgb();
    return blended(under, t, t.alphaF());
}

QColor inkOn(const QColor& fill) {
    const QColor white(Qt::white);
    const QColor dark = amberButtonInk();
    return contrastRatio(white, fill) >= contrastRatio(dark, fill) ? white : dark;
}

QColor softInkOn(const QColor& fill, double opacity) {
    QColor soft = inkOn(fill);
    soft.setAlphaF(static_cast<float>(opacity));
    return readableOn(composited(soft, fill), fill);
}

QColor readableOn(const QColor& color, const QColor& background, double ratio) {
    const bool darker = relativeLuminance(color) <= relativeLuminance(background);
    const QColor toward = darker ? QColor(Qt::black) : QColor(Qt::white);
    QColor result = blended(color, color, 0);
    for (int step = 1; step <= 100 && contrastRatio(result, background) < ratio; ++step) {
        result = blended(color, toward, step / 100.0);
    }
    return result;
}

}  // namespace tolm::ui
