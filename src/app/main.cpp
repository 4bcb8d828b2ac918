#include <QApplication>

#include "app/TolmApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tolm"));
    QApplication::setApplicationName(QStringLiteral("Tolm"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    tolm::app::TolmApp tolm;
    return tolm.run();
}
