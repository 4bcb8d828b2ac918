#include <QApplication>

#include "app/TolmApp.h"
#include "ui/TolmStyle.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tolm"));
    QApplication::setApplicationName(QStringLiteral("Tolm"));
    tolm::ui::installStyle();
    tolm::app::TolmApp tolm;
    return tolm.run();
}
