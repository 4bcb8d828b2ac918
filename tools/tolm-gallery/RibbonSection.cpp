/*
 * Shows the storage ribbon inside cards in four cases: full width, narrowed to 360, with negative
 * free space, and with nothing at all. The nine sample segments total 325.2 GB, one of them zero
 * bytes, beside 180 GB of free space.
 */
#include <QColor>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/StorageRibbon.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

QWidget* inCard(QWidget* content) {
    // Each ribbon gets its own Card built with 18, so every case is seen inside a card.
    auto* card = new Card(18);
    card->setContent(content);
    return card;
}

QList<RibbonSegment> sampleSegments() {
    return {
        {QStringLiteral("Apps"), 48'200'000'000, QColor(0xA7, 0x7B, 0xFF)},
        {QStringLiteral("Documents"), 21'700'000'000, QColor(0x3E, 0x9B, 0xFF)},
        {QStringLiteral("Photos"), 96'400'000'000, QColor(0xF5, 0xA6, 0x23)},
        {QStringLiteral("Music"), 8'100'000'000, QColor(0xE8, 0x5B, 0xC4)},
        {QStringLiteral("Movies"), 130'000'000'000, QColor(0x32, 0xC7, 0x7B)},
        {QStringLiteral("Archives"), 4'900'000'000, QColor(0x22, 0xC3, 0xC9)},
        {QStringLiteral("Code"), 12'600'000'000, QColor(0x7C, 0x83, 0xFF)},
        {QStringLiteral("Other"), 3'300'000'000, QColor(0x98, 0x92, 0xA8)},
        {QStringLiteral("Empty type"), 0, QColor(0xFF, 0x6B, 0x5E)},
    };
}

}  // namespace

void addRibbonSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Storage ribbon"));
    page.addWide(QStringLiteral("Segments, a zero-byte segment and free space; the legend wraps"),
                 inCard(new StorageRibbon(sampleSegments(), 180'000'000'000)));

    auto* narrow = inCard(new StorageRibbon(sampleSegments(), 180'000'000'000));
    // The width is fixed on the wrapping card, and the card bounds the ribbon inside it.
    narrow->setFixedWidth(360);
    page.addRow(QStringLiteral("Narrow: the legend takes more lines"), {narrow});

    page.addWide(QStringLiteral("Free space below zero: segments fill the bar, no filler"),
                 inCard(new StorageRibbon(sampleSegments().mid(0, 3), -5'000'000'000)));
    page.addWide(QStringLiteral("No segments and no free space: the filler alone, empty legend"),
                 inCard(new StorageRibbon({}, 0)));
}

}  // namespace tolm::gallery
