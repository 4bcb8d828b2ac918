/*
 * Adds the packed-bubble chart section to the gallery page: a large chart of home folders with
 * icons and varied per-slice flags, a category chart in palette colours, a chart with no bytes,
 * one too narrow to pack, and one with small sums near the label limits. Each chart is built by
 * chart(), given a fixed size and wrapped with a caption. The large chart is also sent a synthetic
 * pointer move after a delay, so the page shows a hover state.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/BubbleChart.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

// Fixes the size before handing over the slices, so the chart has its final area when the slices
// arrive.
BubbleChart* chart(QList<BubbleSlice> slices, QSize size) {
    auto* c = new BubbleChart;
    c->setFixedSize(size);
    c->setSlices(std::move(slices));
    return c;
}

// Moves a synthetic pointer over the chart once it is laid out, so the page
// shows the hover ring and the tooltip.
void hoverLater(BubbleChart* c, int circleIndex) {
    // The 50 ms delay gives the chart time to lay out and pack its circles. The timer is parented
    // to the chart, so it is dropped if the chart goes away first.
    QTimer::singleShot(50, c, [c, circleIndex] {
        // An index past the packed circles, as with an empty or unpacked chart, sends nothing.
        if (static_cast<size_t>(circleIndex) >= c->packed().size()) return;
        const QPointF at = c->packed()[static_cast<size_t>(circleIndex)].center;
        // A move with no buttons pressed, at the circle's centre in chart coordinates, with the
        // matching global point from mapToGlobal.
        QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &move);
    });
}

}  // namespace

void addBubbleChartSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Packed-bubble chart"));
    // Every slice of the lens-style charts shares this one tint.
    const QColor lens = tint(model::Screen::lens);
    const QIcon folder(Symbols::pixmap("folder.fill", QColor(255, 255, 255, 230), 64, 2));
    const QIcon film(Symbols::pixmap("film", QColor(255, 255, 255, 230), 64, 2));

    auto* lensChart = chart(
        {
            {"/home/u/Library", "Library", 41'000'000'000, lens, false, true, folder, false, {}, {}},
            {"/home/u/Movies", "Movies", 18'500'000'000, lens, false, true, film, false, {}, {}},
            {"/home/u/Projects|old", "Projects", 9'200'000'000, lens, true, true, folder, false, {}, {}},
            {"/home/u/Downloads", "Downloads", 4'100'000'000, lens, false, true, folder, true, {}, {}},
            {"/home/u/Pictures",
             "Pictures",
             2'300'000'000,
             lens,
             false,
             true,
             folder,
             false,
             {},
             engine::RemovalMode::trash},
            {"/home/u/a-very-long-folder-name-indeed",
             "a-very-long-folder-name-indeed",
             1'400'000'000,
             lens,
             false,
             false,
             {},
             false,
             {},
             {}},
            {"/home/u/Music", "Music", 700'000'000, lens, false, true, {}, false, {}, {}},
            {"/home/u/.cache", ".cache", 420'000'000, lens, true, true, {}, false, {}, {}},
            {"/home/u/Desktop", "Desktop", 160'000'000, lens, false, true, {}, false, {}, {}},
            {"/home/u/notes", "notes", 40'000'000, lens, false, false, {}, false, {}, {}},
            {"/home/u/tiny", "tiny", 9'000'000, lens, false, false, {}, false, {}, {}},
            {"/home/u/zero", "zero", 0, lens, false, false, {}, false, {}, {}},
        },
        QSize(560, 380));
    // Hovers the circle at index 1 in packed order, which is not necessarily the second slice
    // listed.
    hoverLater(lensChart, 1);

    auto* reclaimChart = chart(
        {
            {"xcode_derived", "Xcode DerivedData", 12'000'000'000, paletteCream(), false, false, {}, true, {}, {}},
            {"npm_cache", "npm cache", 3'500'000'000, paletteAmber(), false, false, {}, false, {}, {}},
            {"ios_backups", "Device backups", 6'000'000'000, paletteRust(), false, false, {}, false, {}, {}},
            {"browser_cache", "Browser caches", 1'100'000'000, paletteCream(), false, false, {}, true, {}, {}},
            {"mail_downloads", "Mail downloads", 260'000'000, paletteRust(), false, false, {}, false, {}, {}},
        },
        QSize(420, 380));

    // A single slice of 0 bytes; the caption states that such a chart draws nothing.
    auto* empty = chart({{"none", "Nothing", 0, lens, false, false, QIcon(), false, {}, {}}}, QSize(160, 120));
    page.addRow(QStringLiteral("Lens-style slices with icons (hovered: Movies; selected: Downloads; being moved: "
                               "Pictures; reclaimable in accent), a Reclaim-style chart, and an empty chart"),
                {captioned(QStringLiteral("icons, hover tooltip, selection, busy, reclaimable"), lensChart),
                 captioned(QStringLiteral("category bubbles"), reclaimChart),
                 captioned(QStringLiteral("no bytes: draws nothing"), empty)});

    // Two slices in a 48 px wide area, which the caption expects to come out empty.
    auto* tight = chart({{"a", "Tight", 5'000'000, lens, false, false, QIcon(), false, {}, {}},
                         {"b", "Fit", 2'000'000, lens, false, false, QIcon(), false, {}, {}}},
                        QSize(48, 120));
    // Four small sums in a 300 by 160 area, captioned as bubbles whose labels are shortened or
    // left out, including the long "Wide label here".
    auto* small = chart({{"a", "Nineteen", 361, lens, false, false, QIcon(), false, {}, {}},
                         {"b", "Twenty", 400, lens, false, false, QIcon(), false, {}, {}},
                         {"c", "Fifty", 2500, lens, false, false, QIcon(), false, {}, {}},
                         {"d", "Wide label here", 1600, lens, false, false, QIcon(), false, {}, {}}},
                        QSize(300, 160));
    page.addRow(QStringLiteral("Label thresholds and an area too small to pack"),
                {captioned(QStringLiteral("small bubbles: labels shortened or left out"), small),
                 captioned(QStringLiteral("48 px wide: empty"), tight)});
}

}  // namespace tolm::gallery
