/*
 * Shows the module card at rest, in a hover state produced by a synthetic pointer move, and with
 * texts too long for it. All three cards share one fixed width, so the wrapping and cutting are
 * seen against the same width as the plain cards.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "GalleryPage.h"
#include "Sections.h"
#include "model/Screen.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/ModuleCard.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

// Every card is fixed at 300 wide, so the long title has to wrap and the long detail has to be cut
// instead of widening the card.
ModuleCard* card(const char* symbol, const QString& title, const QString& value, const QString& detail,
                 model::Screen screen) {
    auto* c = new ModuleCard(symbol, title, value, detail, tint(screen));
    c->setFixedWidth(300);
    return c;
}

}  // namespace

void addModuleCardSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Module card"));
    auto* rest = card("sparkles", QStringLiteral("Reclaimable"), QStringLiteral("4.82 GB"),
                      QStringLiteral("caches, logs and build leftovers"), model::Screen::reclaim);
    auto* hovered = card("doc.on.doc", QStringLiteral("Duplicates"), QStringLiteral("1.3 GB"),
                         QStringLiteral("214 files stored more than once"), model::Screen::duplicates);
    auto* longTexts = card(
        "app", QStringLiteral("Applications that have not been opened for a long while"), QStringLiteral("0 bytes"),
        QStringLiteral("a detail that is much too long for one line and is cut short"), model::Screen::apps);
    page.addRow(QStringLiteral("At rest; hovered (raised fill, tinted outline, wider shadow); long title wraps, "
                               "long detail is cut"),
                {captioned(QStringLiteral("rest"), rest), captioned(QStringLiteral("hover"), hovered),
                 captioned(QStringLiteral("long texts"), longTexts)});

    // After the window's own enter and leave traffic on showing, which would
    // otherwise undo it; the screenshot is taken at 300 ms.
    QTimer::singleShot(80, hovered, [hovered] {
        // The move is aimed at the centre of the card's frame rectangle, in the card's own
        // coordinates. Its global position is mapped from that same point, so both positions
        // agree.
        const QPointF centre = hovered->frameRect().center();
        QMouseEvent move(QEvent::MouseMove, centre, hovered->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
    });
}

}  // namespace tolm::gallery
