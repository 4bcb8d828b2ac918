// launch-bare: an empty Qt Widgets window as large as Tolm's main window, the
// yardstick launch-time.py times Tolm's start against. It sets nothing up
// but the window; a check and benchmark tool, not part of the application.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1180, 760);
    window.show();
    return QApplication::exec();
}
