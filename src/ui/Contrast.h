#pragma once
// How well text reads on what lies under it: the contrast ratio of two
// colours as the web's accessibility guidelines measure it (relative
// luminance, 1 to 21), and the two ways the interface keeps text readable:
// text on a tinted fill takes the ink that reads on that fill, and a coloured
// text is deepened until it reads on its background. Plain values, any thread.

#include <QBrush>
#include <QColor>

class QFont;

namespace tolm::ui {

struct TolmTheme;

// The least contrast for body text (small sizes).
inline constexpr double kTextContrast = 4.5;
// The least contrast for a control's outline and other marks that are not text.
inline constexpr double kOutlineContrast = 3.0;
// Text below this size, in pixels, is small: its strokes are thinner than a
// pixel, and the screen blends them into their ground, so the darkest pixel
// an eye sees reads well below the colour's own contrast.
inline constexpr int kSmallTextPixels = 14;
// What the colour of a small word aims at, as painted: the guidelines'
// stricter level for small text, which brings its pixels to kTextContrast.
inline constexpr double kSmallTextContrast = 7.0;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white); opacity ignored.
double relativeLuminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);
// `top` painted with its own opacity over the opaque `under`: the colour seen.
QColor composited(const QColor& top, const QColor& under);

// The ink for text and symbols on `fill` (opaque, as seen): white or the dark
// ink of amber surfaces, whichever contrasts more.
QColor inkOn(const QColor& fill);
// A secondary ink on `fill`: inkOn(fill) at `opacity` as it shows over the
// fill, deepened where needed so it still reads (see readableOn).
QColor softInkOn(const QColor& fill, double opacity);

// The contrast a word's colour in `font` needs, as painted, for its pixels to
// reach `ratio` on screen: kSmallTextContrast for text under kSmallTextPixels
// when `ratio` asks for text's kTextContrast or more, `ratio` otherwise. A
// font sized in points is resolved by the font database: main thread then.
double paintedContrast(const QFont& font, double ratio = kTextContrast);

// `color` made opaque and, when it does not reach `ratio` against
// `background`, moved away from it by the least step that does: toward black
// when it is the darker of the two, toward white when the lighter. The hue stays.
QColor readableOn(const QColor& color, const QColor& background, double ratio = kTextContrast);

// A coloured text on the palette's own grounds (page, lighter page, card,
// raised fill): readableOn each of them. A colour on the far side of the
// grounds (white in the light palette, for text on a deep fill) is left
// as it is.
QColor readableText(const QColor& color, const TolmTheme& theme, double ratio = kTextContrast);

// A fill under text in `ink`: a solid colour or every stop of a gradient
// moved away from the ink until the ink reads on it (deepened under white).
// The hue and the gradient's shape stay; other brushes are returned as given.
QBrush readableUnder(const QBrush& fill, const QColor& ink, double ratio = kTextContrast);

}  // namespace tolm::ui
