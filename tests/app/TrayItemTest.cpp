// The tray icon: a click brings Tolm forward, and the icon stands out on a
// light panel and on a dark one.

#include "app/TrayItem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TolmApp.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"

using tolm::app::TrayItem;

TEST(TrayItem, AClickOnTheIconBringsTolmForwardOtherActivationsDoNot) {
    tolm::model::AppModel app;
    int broughtForward = 0;
    TrayItem tray(app, {[&] { ++broughtForward; }, {}, {}});
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        int expected;
    };
    // The tray sends the reason as the platform reports the click; the
    // context click opens the menu, which the icon does by itself.
    for (const Case c : {Case{QSystemTrayIcon::Context, 0}, Case{QSystemTrayIcon::Trigger, 1},
                         Case{QSystemTrayIcon::MiddleClick, 0}, Case{QSystemTrayIcon::Unknown, 0}}) {
        broughtForward = 0;
        emit tray.icon().activated(c.reason);
        EXPECT_EQ(broughtForward, c.expected) << int(c.reason);
    }
}

TEST(TrayItem, AClickShowsAClosedMainWindowAgain) {
    tolm::app::TolmApp app(tolm::app::TolmApp::Options{true});
    ASSERT_NE(app.tray(), nullptr);
    app.mainWindow().rootView()->setLaunchCheck({});
    app.mainWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.mainWindow()));
    app.mainWindow().close();  // with a tray, closing hides
    ASSERT_FALSE(app.mainWindow().isVisible());
    emit app.tray()->icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(app.mainWindow().isVisible());
}

TEST(TrayItem, TheIconStandsOutOnLightAndDarkPanels) {
    tolm::model::AppModel app;
    TrayItem tray(app, {});
    const QIcon icon = tray.icon().icon();
    // For people to look at: the icon at 22 and 32 px on each panel.
    QImage strip(4 * 48, 2 * 48, QImage::Format_RGB32);
    QPainter stripPainter(&strip);
    const QColor panels[] = {QColor(Qt::white), QColor(0xED, 0xED, 0xED), QColor(0x30, 0x30, 0x30), QColor(Qt::black)};
    for (int i = 0; i < 4; ++i) {
        stripPainter.fillRect(i * 48, 0, 48, 96, panels[i]);
        icon.paint(&stripPainter, QRect(i * 48 + 13, 13, 22, 22));
        icon.paint(&stripPainter, QRect(i * 48 + 8, 56, 32, 32));
    }
    stripPainter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(strip.save(folder + QStringLiteral("/tray-icon.png")));

    for (const int side : {16, 22, 24, 32}) {
        for (const QColor& panel : panels) {
            // The icon as the panel shows it.
            QImage shown(side, side, QImage::Format_RGB32);
            shown.fill(panel);
            QPainter painter(&shown);
            icon.paint(&painter, shown.rect());
            painter.end();
            // Pixels that differ clearly from the panel (a distance of 100 in
            // RGB, out of 441).
            int standOut = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    const double distance =
                        std::hypot(c.red() - panel.red(), c.green() - panel.green(), c.blue() - panel.blue());
                    if (distance >= 100) ++standOut;
                }
            }
            EXPECT_GE(standOut, side * side * 2 / 5) << side << " px on " << panel.name().toStdString();
        }
    }
}

// The tray menu has no window to take a palette from: it wears the main
// window's, and follows a change of appearance.
TEST(TrayItem, TheMenuWearsTheMainWindowsPalette) {
    tolm::app::TolmApp app(tolm::app::TolmApp::Options{true});
    ASSERT_NE(app.tray(), nullptr);
    for (const auto appearance :
         {tolm::model::AppSettings::Appearance::dark, tolm::model::AppSettings::Appearance::light}) {
        app.model().settings().setAppearance(appearance);
        const QColor ground = app.mainWindow().rootView()->theme().ground;
        EXPECT_EQ(app.tray()->menu().palette().color(QPalette::Window), ground) << int(appearance);
    }
}
