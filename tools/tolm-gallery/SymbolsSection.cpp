/*
 * Draws every known symbol name as a 28 × 28 tile in ink, captioned with its name, in a grid ten
 * columns wide.
 */
#include <QGridLayout>
#include <QPainter>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

class SymbolTile : public QWidget {
public:
    explicit SymbolTile(std::string_view name) : m_name(name) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The symbol is drawn at 24 inside the 28-pixel tile. The theme is read at paint time, so
        // the ink follows the palette.
        Symbols::draw(p, QRectF(rect()), m_name, themeOf(this).ink, 24);
    }

private:
    std::string_view m_name;
};

}  // namespace

void addSymbolsSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Symbols"));
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(10);
    constexpr int kColumns = 10;
    int i = 0;
    for (std::string_view name : Symbols::knownNames()) {
        const QString label = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        // Row and column come from the running index: the 23rd name (i = 22) lands in row 2,
        // column 2.
        layout->addWidget(captioned(label, new SymbolTile(name)), i / kColumns, i % kColumns);
        ++i;
    }
    page.addWide(QStringLiteral("Every symbol name the views ask for, drawn in ink"), grid);
}

}  // namespace tolm::gallery
