/*
 * Paints the palette: the theme's colours, each screen's tint with its orb gradient, the fixed
 * brand colours, and sample lines of each font. Swatch keeps a function from a theme to a brush
 * and calls it on every paint with the theme found for the widget. The theme rows therefore follow
 * the window's appearance, while the fixed-colour lambdas ignore the theme they are given.
 */
#include <QGridLayout>
#include <QPainter>

#include <functional>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;
using Fill = std::function<QBrush(const TolmTheme&)>;

// A rounded tile painted with a brush chosen from the current palette.
class Swatch : public QWidget {
public:
    // The tile is fixed at 64 × 40. The brush function is stored and only evaluated when the tile
    // paints.
    explicit Swatch(Fill fill) : m_fill(std::move(fill)) { setFixedSize(64, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TolmTheme t = themeOf(this);
        const QRectF r = QRectF(rect());
        // Fill and hairline use the same rectangle and corner radius 9, so the outline follows the
        // edge of the filled shape.
        p.fillPath(continuousRect(r, 9), m_fill(t));
        strokeInside(p, r, 9, t.hairline);
    }

private:
    Fill m_fill;
};

// Wraps the tile with the page's caption helper, so the name sits under the colour.
QWidget* swatch(const QString& name, Fill fill) { return captioned(name, new Swatch(std::move(fill))); }

}  // namespace

void addPaletteSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Palette"));
    page.addRow(QStringLiteral("TolmTheme (follows the appearance)"),
                {swatch("ground", [](const TolmTheme& t) { return QBrush(t.ground); }),
                 swatch("groundHi", [](const TolmTheme& t) { return QBrush(t.groundHi); }),
                 swatch("surface", [](const TolmTheme& t) { return QBrush(t.surface); }),
                 swatch("surfaceHi", [](const TolmTheme& t) { return QBrush(t.surfaceHi); }),
                 swatch("ink", [](const TolmTheme& t) { return QBrush(t.ink); }),
                 swatch("inkSoft", [](const TolmTheme& t) { return QBrush(t.inkSoft); }),
                 swatch("hairline", [](const TolmTheme& t) { return QBrush(t.hairline); }),
                 swatch("accent", [](const TolmTheme& t) { return QBrush(t.accent); }),
                 swatch("accentSoft", [](const TolmTheme& t) { return QBrush(t.accentSoft); }),
                 swatch("alert", [](const TolmTheme& t) { return QBrush(t.alert); })});

    auto* tints = new QWidget;
    auto* grid = new QGridLayout(tints);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    int column = 0;
    // There is one column per entry of kAllScreens. Row 0 holds the flat tint and row 1 the
    // theme's orbGradient of that tint, so each gradient sits under its own colour.
    for (model::Screen screen : model::kAllScreens) {
        const QColor c = tint(screen);
        // The raw value is converted with its explicit length, so the name does not depend on a
        // terminating null.
        grid->addWidget(swatch(QString::fromLatin1(model::rawValue(screen).data(),
                                                   static_cast<qsizetype>(model::rawValue(screen).size())),
                               [c](const TolmTheme&) { return QBrush(c); }),
                        0, column);
        grid->addWidget(captioned(QStringLiteral("orbGradient"),
                                  new Swatch([c](const TolmTheme& t) { return QBrush(t.orbGradient(c)); })),
                        1, column);
        ++column;
    }
    // After the loop, column equals the number of screens. The stretch therefore goes to the empty
    // column past the last swatch and keeps the swatches packed to the left.
    grid->setColumnStretch(column, 1);
    page.addWide(QStringLiteral("Screen tints, and orbGradient of each (flat in the light palette)"), tints);

    page.addRow(QStringLiteral("Fixed colours and brandGradient"),
                {swatch("amberButtonInk", [](const TolmTheme&) { return QBrush(amberButtonInk()); }),
                 swatch("paletteSand", [](const TolmTheme&) { return QBrush(paletteSand()); }),
                 swatch("paletteAmber", [](const TolmTheme&) { return QBrush(paletteAmber()); }),
                 swatch("paletteCream", [](const TolmTheme&) { return QBrush(paletteCream()); }),
                 swatch("paletteRust", [](const TolmTheme&) { return QBrush(paletteRust()); }),
                 swatch("brandGradient", [](const TolmTheme&) { return QBrush(brandGradient()); })});

    auto* type = new QWidget;
    auto* column2 = new QVBoxLayout(type);
    column2->setContentsMargins(0, 0, 0, 0);
    column2->setSpacing(4);
    column2->addWidget(new ThemedLabel(QStringLiteral("System font 30 semibold"), uiFont(30, QFont::DemiBold)));
    column2->addWidget(new ThemedLabel(QStringLiteral("System font 15 medium, ink"), uiFont(15, QFont::Medium)));
    column2->addWidget(
        new ThemedLabel(QStringLiteral("System font 11 regular, inkSoft"), uiFont(11), ThemeRole::inkSoft));
    column2->addWidget(
        new ThemedLabel(QStringLiteral("Monospaced 22 medium 1,234,567 · 12.34 GB"), monoFont(22, QFont::Medium)));
    column2->addWidget(new ThemedLabel(QStringLiteral("Monospaced 12 medium, accent 98.6 MB"),
                                       monoFont(12, QFont::Medium), ThemeRole::accent));
    page.addWide(QStringLiteral("Fonts by pixel size"), type);
}

}  // namespace tolm::gallery
