/*
 * Shows the Trash row in five states, each built from hand-written figures inside a 560-wide card.
 */
#include <QVBoxLayout>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/TrashBanner.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

// The row with the figures given (never the real Trash's), in a card.
QWidget* rowInCard(TrashFigures figures, bool showWhenEmpty) {
    auto* card = new Card(18);
    card->setFixedWidth(560);
    auto* row = new TrashBanner(figures, showWhenEmpty);
    // Expanding horizontally lets the row fill the card's fixed width.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The folder opener does nothing, so pressing Open Folder in the gallery opens nothing.
    row->setFolderOpener([](const QUrl&) {});
    card->setContent(row);
    return card;
}

}  // namespace

void addTrashRowSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Trash row"));

    // The states differ only in their figures and the show-when-empty flag. The holding row and
    // the emptying row both use 3,418,000,000 bytes.
    page.addWide(QStringLiteral("Measuring, no figure yet"), rowInCard({0, true, true, false}, true));
    page.addWide(QStringLiteral("Readable, holds something: \"Empty\" (asks before deleting for good)"),
                 rowInCard({3'418'000'000, true, false, false}, false));
    page.addWide(QStringLiteral("Readable and empty, kept on screen: 0 as a number, no button"),
                 rowInCard({0, true, false, false}, true));
    page.addWide(QStringLiteral("Unreadable: \"Open Folder\""), rowInCard({0, false, false, false}, false));
    page.addWide(QStringLiteral("Emptying"), rowInCard({3'418'000'000, true, false, true}, false));
}

}  // namespace tolm::gallery
