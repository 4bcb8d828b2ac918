#include <QApplication>

#include "app/QuitSignals.h"
#include "app/StartWarmUp.h"
#include "app/TolmApp.h"
#include "ui/PaintHelperThreads.h"
#include "ui/TolmStyle.h"
#include "ui/WindowThreadSlice.h"

int main(int argc, char** argv) {
    // Before anything else: a SIGTERM while Tolm starts must quit in order
    // once the window is up, not kill it half-made.
    tolm::app::QuitSignals::installEarly();
    tolm::app::StartWarmUp warmUp;
    QApplication application(argc, argv);
    warmUp.join();
    QApplication::setOrganizationName(QStringLiteral("Tolm"));
    QApplication::setApplicationName(QStringLiteral("Tolm"));
    tolm::ui::installStyle();
    tolm::ui::keepOnePaintHelperThread();
    tolm::ui::askForShortSlices();
    tolm::app::TolmApp tolm;
    return tolm.run();
}
