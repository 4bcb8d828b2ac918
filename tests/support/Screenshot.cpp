/*
 * Writes a widget's grab as NAME.png in a screenshots folder beside the test binary.
 */
#include "support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace tolm::test {

QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    if (!QDir().mkpath(folder)) return {};
    // Serves pending events first so the grab shows the laid-out widget.
    QCoreApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

}  // namespace tolm::test
