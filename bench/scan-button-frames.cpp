// scan-button-frames [FRAMES]: paints FRAMES turning frames of the scan button
// offscreen, each as the survey repaints it (the ring's square of the page:
// the page, the glow under the button, the button), so the work of a frame can
// be counted on a busy machine, where timings are not worth much:
//   valgrind --tool=callgrind --toggle-collect='*paintFrames*' scan-button-frames 200
// gives the instructions of 200 frames. A check and benchmark tool, not part
// of the application.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "ui/TolmStyle.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ScanButton.h"

namespace {

// Out of line and named, so a profiler can count this alone.
[[gnu::noinline]] void paintFrames(QWidget& page, const QRect& square, int frames) {
    QImage target(square.size(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < frames; ++i) page.render(&target, QPoint(), QRegion(square));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    tolm::ui::installStyle();
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;

    QWidget page;
    page.resize(600, 600);
    tolm::ui::applyTheme(&page, tolm::ui::TolmTheme::dark());
    auto* button = new tolm::ui::ScanButton(tolm::model::ScanPhase::scanning, 123'456'789, 0, {}, &page);
    button->move(175, 175);
    page.show();
    QApplication::processEvents();
    // The control's square, a little more than the ring's that a turning frame repaints.
    const double reach = tolm::ui::ScanButton::kControlSize / 2;
    const QPointF c = QRectF(button->geometry()).center();
    const QRect square = QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
    paintFrames(page, square, 3);  // the first frames fill the caches
    paintFrames(page, square, frames);
    std::printf("%d frames of %dx%d\n", frames, square.width(), square.height());
    return 0;
}
