/*
 * Draws the application's widgets with Fusion as the base, and overrides only scroll bars, check
 * box indicators, toolbar overflow icons and the palette of menus and tooltips. Every other query
 * falls through to the proxy. For scroll bars, subControlRect lays out the handle and the two
 * paging areas, and drawComplexControl paints only the handle it returns, so clicks and painting
 * agree. Colours are read from themeOf at paint time, with the dark palette when no widget is
 * given. installStyle sets the style once per application.
 */
#include "ui/TolmStyle.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

#include "ui/Contrast.h"
#include "ui/OverflowIcon.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/TickBox.h"

namespace tolm::ui {
namespace {

// Shortest handle in pixels along the bar; a bar shorter than this gets a handle as long as the
// bar.
constexpr int kSliderMin = 28;
constexpr int kInset = 2;  // across the bar, on each side of the handle

}  // namespace

// Fusion is the base: every metric, hint and element not handled below is drawn by it.
TolmStyle::TolmStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// The extent is the bar's thickness across its length; the minimum matches the clamp in
// subControlRect.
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

// Bar geometry: there are no arrow buttons, so the groove is the whole rect, and the handle and
// the two paging areas split its length. Example: length 200, range 0..300 and page step 100 give
// a share of 100/400, so the handle is 50 px; at position 150 it starts 75 px in, the sub page
// covers the first 75 px and the add page the last 75 px.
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
        // Empty rects take the arrow buttons out of both hit-testing and layout.
        case SC_ScrollBarSubLine: return {};
        case SC_ScrollBarGroove: return whole;
        default: break;
    }
    // With a range of 0 nothing scrolls, and the handle keeps the whole length, starting at 0.
    const int range = bar->maximum - bar->minimum;
    int sliderLength = length;
    if (range > 0) {
        const double share = double(bar->pageStep) / double(range + bar->pageStep);
        // The low bound is capped at length so that clamp's low end never passes its high end on a
        // bar under 28 px.
        sliderLength = std::clamp(int(share * length), std::min(kSliderMin, length), length);
    }
    // The free span is the length minus the handle; upsideDown counts positions from the far end.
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
            // Starts one pixel past the handle's last pixel and runs to the bar's end, so the
            // three parts tile the length without overlap.
            return vertical ? QRect(whole.left(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom())
                            : QRect(slider.right() + 1, whole.top(), whole.right() - slider.right(), whole.height());
        default: break;
    }
    return {};
}

// Paints only the handle, as a capsule inset from its rect; the groove and paging areas stay
// unpainted, so the bar shows no track.
void TolmStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (control != CC_ScrollBar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // No handle at all when there is nothing to scroll.
    if (bar == nullptr || bar->maximum <= bar->minimum) return;
    QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    handle = bar->orientation == Qt::Vertical ? handle.adjusted(kInset, kInset, -kInset, -kInset)
                                              : handle.adjusted(kInset, kInset, -kInset, -kInset);
    QColor color = (widget ? themeOf(widget) : TolmTheme::dark()).inkSoft;
    // Stronger while the handle is dragged or while the pointer is on it.
    const bool active = (bar->state & State_Sunken) || (bar->activeSubControls & SC_ScrollBarSlider);
    color.setAlphaF(active ? 0.7f : 0.45f);
    // save/restore keeps the antialiasing hint from leaking into the caller's painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(capsule(handle), color);
    painter->restore();
}

void TolmStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // Only the check box indicator is redrawn; other primitives stay Fusion's.
    if (element != PE_IndicatorCheckBox) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const TolmTheme theme = widget ? themeOf(widget) : TolmTheme::dark();
    // A partly ticked box (NoChange) is filled like a ticked one, and gets a dash in place of the
    // tick.
    const bool ticked = option->state & (State_On | State_NoChange);
    // Fusion's outline is the window colour a little darker: on a card it
    // all but vanishes. Ours is the soft ink, and a ticked box the accent,
    // each at least 3:1 against every ground of the palette.
    QColor outline = theme.inkSoft;
    // Each ground's pass starts from the previous pass's result, so the outline is checked against
    // all four grounds in turn.
    for (const QColor& ground : {theme.ground, theme.groundHi, theme.surface, theme.surfaceHi}) {
        outline = readableOn(outline, ground, kOutlineContrast);
    }
    const QColor fill = tickFill(theme.accent, theme);
    // One pixel in from the indicator's rect on each side.
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps any opacity the caller has already set.
    if (!(option->state & State_Enabled)) painter->setOpacity(painter->opacity() * 0.45);
    if (ticked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 3, 3);
        QPen mark(inkOn(fill), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(mark);
        painter->setBrush(Qt::NoBrush);
        const double x = box.left();
        const double y = box.top();
        const double w = box.width();
        const double h = box.height();
        if (option->state & State_NoChange) {
            painter->drawLine(QPointF(x + 0.28 * w, y + 0.5 * h), QPointF(x + 0.72 * w, y + 0.5 * h));
        } else {
            // Tick points are fractions of the box: for a 14 px box they fall at about (3.4, 7.3),
            // (6.0, 9.9) and (10.6, 4.2) from its top-left corner.
            const QPointF tick[3] = {
                {x + 0.24 * w, y + 0.52 * h}, {x + 0.43 * w, y + 0.71 * h}, {x + 0.76 * w, y + 0.3 * h}};
            painter->drawPolyline(tick, 3);
        }
    } else {
        painter->setPen(QPen(outline, 1.2));
        painter->setBrush(theme.surface);
        // Inset by half the 1.2 px pen so the stroke stays inside the box.
        painter->drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 3, 3);
    }
    painter->restore();
}

QIcon TolmStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Toolbar extension buttons get a drawn icon for the bar's orientation, in the soft ink of the
    // widget's palette.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        const Qt::Orientation bar = icon == SP_ToolBarHorizontalExtensionButton ? Qt::Horizontal : Qt::Vertical;
        return overflowIcon(bar, (widget ? themeOf(widget) : TolmTheme::dark()).inkSoft);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void TolmStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Menus and tooltips are windows: hand them the palette of the window
    // they open from.
    if (qobject_cast<QMenu*>(widget) != nullptr || widget->windowType() == Qt::ToolTip) {
        // A menu or tooltip with no parent keeps its palette, since there is no window to read one
        // from.
        if (widget->parentWidget() != nullptr) widget->setPalette(qtPalette(themeOf(widget)));
    }
}

void installStyle() {
    // With a TolmStyle already in place, later calls do nothing; QApplication takes ownership of
    // the new style.
    if (dynamic_cast<TolmStyle*>(QApplication::style()) != nullptr) return;
    QApplication::setStyle(new TolmStyle);
}

}  // namespace tolm::ui
