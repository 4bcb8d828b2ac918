#pragma once
// The application's widget style: Fusion, drawn in the window's palette,
// with four things styled once for every window: slim scroll bars (a
// rounded handle in the palette's soft ink on no track, no arrows), check
// boxes whose outline and fill stand out from any ground of the palette,
// and menus and tooltips in the palette of the window they open from (they
// are windows of their own, so palettes do not reach them by themselves).
// Bars' overflow buttons get a drawn chevron (see OverflowIcon.h).
// Main thread only.

#include <QProxyStyle>

namespace tolm::ui {

class TolmStyle : public QProxyStyle {
public:
    static constexpr int kScrollBarExtent = 10;

    TolmStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// Makes TolmStyle the application's style (once; later calls do nothing).
void installStyle();

}  // namespace tolm::ui
