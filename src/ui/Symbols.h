#pragma once
// One lookup from the symbol names the views ask for ("scope", "trash.fill",
// "chevron.right", ...) to glyphs of the Material Icons font, drawn in any
// colour. The font is loaded once, on first use, from the Debian package
// fonts-material-design-icons-iconfont; when it is missing, or a name is
// unknown, nothing is drawn. Main thread only.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <string_view>
#include <vector>

class QPainter;

namespace tolm::ui::Symbols {

// The glyph standing for `name` (one character), or an empty string for an
// unknown name.
QString glyph(std::string_view name);

// Whether the icon font could be loaded.
bool fontAvailable();

// The icon font at a size in pixels (the em square).
QFont font(double pixelSize);

// Draws the symbol centred in `box`, its em square `pixelSize` pixels wide,
// in `color`. Leaves the painter's state as it found it.
void draw(QPainter& painter, const QRectF& box, std::string_view name, const QColor& color, double pixelSize);

// The symbol in a square pixmap of side pixelSize (in device-independent
// pixels, at the given device pixel ratio), transparent around the glyph.
QPixmap pixmap(std::string_view name, const QColor& color, double pixelSize, qreal devicePixelRatio = 1.0);

// Every name the table knows, in table order (for tests and the gallery).
std::vector<std::string_view> knownNames();

}  // namespace tolm::ui::Symbols
