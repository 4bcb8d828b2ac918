/*
 * Shows the scan button idle, hovered, scanning and finished, with the hover produced by a
 * synthetic pointer move over the disc.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/widgets/ScanButton.h"

namespace tolm::gallery {

using namespace tolm::ui;
using Phase = ScanButton::Phase;

void addScanButtonSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Scan button"));
    // Kept in a variable so the delayed move below can reach it.
    auto* hovered = new ScanButton(Phase::idle, 0, 0);
    page.addRow(QStringLiteral("Idle at rest; idle with the pointer on the disc (glow 0.42)"),
                {captioned(QStringLiteral("idle"), new ScanButton(Phase::idle, 0, 0)),
                 captioned(QStringLiteral("idle, hovered"), hovered)});
    // The scanning button gets a large second argument and the finished ones a third. The captions
    // name that third argument the finished amount: 0, then 7.64 GB.
    page.addRow(QStringLiteral("Scanning (arc turns with the clock, glow 0.55); finished with 0 bytes and with "
                               "an amount"),
                {captioned(QStringLiteral("scanning"), new ScanButton(Phase::scanning, 48'213'004'288, 0)),
                 captioned(QStringLiteral("finished, 0"), new ScanButton(Phase::finished, 0, 0)),
                 captioned(QStringLiteral("finished"), new ScanButton(Phase::finished, 0, 7'640'000'000))});

    // After the window's own enter and leave traffic on showing, which would
    // otherwise undo it; the screenshot is taken at 300 ms.
    QTimer::singleShot(80, hovered, [hovered] {
        // controlCenter is used rather than the widget's centre, so the move lands on the disc
        // itself, which the caption ties to the hover glow.
        const QPointF centre = hovered->controlCenter();
        QMouseEvent move(QEvent::MouseMove, centre, hovered->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
    });
}

}  // namespace tolm::gallery
