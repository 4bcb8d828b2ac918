/*
 * Non-widget test main: temporary home first, then every registered test.
 */
#include <gtest/gtest.h>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    tolm::test::enterTempHome();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
