#pragma once
// The colour palette of the whole user interface: a light and a dark variant,
// one tint per main-window screen, two gradients, colour blending and five
// fixed colours. All colours are sRGB. Plain values, main thread only.

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

#include "model/Screen.h"

namespace tolm::ui {

struct TolmTheme {
    enum class Scheme { light, dark };

    bool isDark = true;
    QColor ground;      // page background
    QColor groundHi;    // lighter page background
    QColor surface;     // card fill
    QColor surfaceHi;   // raised or hovered fill
    QColor ink;         // primary text
    QColor inkSoft;     // secondary text and captions
    QColor hairline;    // separators and thin strokes (translucent)
    QColor accent;      // amber accent
    QColor accentSoft;  // pale amber accent
    QColor alert;       // warnings and destructive marks

    // The dark palette for Scheme::dark, the light one otherwise; a new value
    // on every call.
    explicit TolmTheme(Scheme scheme);

    static TolmTheme light() { return TolmTheme(Scheme::light); }
    static TolmTheme dark() { return TolmTheme(Scheme::dark); }

    // Two stops from the top-leading to the bottom-trailing corner of whatever
    // it fills (object-bounding mode): in the dark palette the colour lifted
    // toward white by 0.18 then pressed toward black by 0.12; in the light
    // palette a flat fill of the colour made opaque.
    QLinearGradient orbGradient(const QColor& color) const;
};

// #FFC24B to #F0851C, top-leading to bottom-trailing (object-bounding mode);
// the same in both appearances.
QLinearGradient brandGradient();

// The same gradient fixed to `rect` in the painter's coordinates, for strokes
// and layered drawing where the shape's own bounds are not the frame.
QLinearGradient placedIn(const QLinearGradient& objectGradient, const QRectF& rect);

// An opaque sRGB colour (1 − f) × base + f × other per channel; f is clamped
// to [0, 1]; both inputs' opacity is ignored; an invalid colour counts as black.
QColor blended(const QColor& base, const QColor& other, double fraction);

// The screen's own colour from its row, the same in both appearances.
QColor tint(model::Screen screen);

// Fixed colours that do not follow the appearance.
QColor amberButtonInk();  // #15140F: text and icons on amber fills
QColor paletteSand();     // #E6E1D4
QColor paletteAmber();    // #E8A02C
QColor paletteCream();    // #F6D79A
QColor paletteRust();     // #C0492F

}  // namespace tolm::ui
