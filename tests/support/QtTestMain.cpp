/*
 * Widget test main: temporary home and a Qt application, then every test.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    tolm::test::enterTempHome();
    // Overwrite flag 0 keeps a platform the caller already chose.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Tolm");
    QApplication::setApplicationName("Tolm");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
