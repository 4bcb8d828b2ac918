#include "ui/TolmStyle.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

constexpr int kSliderMin = 28;
constexpr int kInset = 2;  // across the bar, on each side of the handle

}  // namespace

TolmStyle::TolmStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int TolmStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent: return kScrollBarExtent;
        case PM_ScrollBarSliderMin: return kSliderMin;
        default: break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int TolmStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    // A click on the track pages toward it; no context menu on the bar.
    if (hint == SH_ScrollBar_ContextMenu) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect TolmStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
    if (control != CC_ScrollBar) return QProxyStyle::subControlRect(control, option, sub, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar == nullptr) return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect whole = bar->rect;
    const bool vertical = bar->orientation == Qt::Vertical;
    const int length = vertical ? whole.height() : whole.width();
    switch (sub) {
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine: return {};
        case SC_ScrollBarGroove: return whole;
        default: break;
    }
    const int range = bar->maximum - bar->minimum;
    int sliderLength = length;
    if (range > 0) {
        const double share = double(bar->pageStep) / double(range + bar->pageStep);
        sliderLength = std::clamp(int(share * length), std::min(kSliderMin, length), length);
    }
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - sliderLength,
                                              bar->upsideDown);
    const QRect slider = vertical ? QRect(whole.left(), whole.top() + start, whole.width(), sliderLength)
                                  : QRect(whole.left() + start, whole.top(), sliderLength, whole.height());
    switch (sub) {
        case SC_ScrollBarSlider: return slider;
        case SC_ScrollBarSubPage:
            return vertical ? QRect(whole.left(), whole.top(), whole.width(), start)
                            : QRect(whole.left(), whole.top(), start, whole.height());
        case SC_ScrollBarAddPage:
            return vertical ? QRect(whole.left(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom())
                            : QRect(slider.right() + 1, whole.top(), whole.right() - slider.right(), whole.height());
        default: break;
    }
    return {};
}

void TolmStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (control != CC_ScrollBar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar == nullptr || bar->maximum <= bar->minimum) return;
    QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    handle = bar->orientation == Qt::Vertical ? handle.adjusted(kInset, kInset, -kInset, -kInset)
                                              : handle.adjusted(kInset, kInset, -kInset, -kInset);
    QColor color = (widget ? themeOf(widget) : TolmTheme::dark()).inkSoft;
    const bool active = (bar->state & State_Sunken) || (bar->activeSubControls & SC_ScrollBarSlider);
    color.setAlphaF(active ? 0.7f : 0.45f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(capsule(handle), color);
    painter->restore();
}

void TolmStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Menus and tooltips are windows: hand them the palette of the window
    // they open from.
    if (qobject_cast<QMenu*>(widget) != nullptr || widget->windowType() == Qt::ToolTip) {
        if (widget->parentWidget() != nullptr) widget->setPalette(qtPalette(themeOf(widget)));
    }
}

void installStyle() {
    if (dynamic_cast<TolmStyle*>(QApplication::style()) != nullptr) return;
    QApplication::setStyle(new TolmStyle);
}

}  // namespace tolm::ui
