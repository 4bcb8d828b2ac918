/*
 * Checks that formatBytes writes a byte count in decimal units with a set number of decimal places
 * per unit, that formatFreedBytes puts a qualifier before that figure, and that formatCount groups
 * digits. Each test fixes an English-US or German locale so the expected strings cannot drift.
 */
#include "model/FormatBytes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tolm::model;

TEST(FormatBytes, Table) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // Units step by 1000, with no decimals in KB, one in MB and two from GB up, and trailing zeros
    // dropped. A value that rounds to 1000 of a unit moves up: 999'950'000 bytes is 999.95 MB, so
    // it becomes 1 GB, while 999'949'999 stays 999.9 MB.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'200'000, "1.2 MB"},
        {1'250'000, "1.3 MB"},
        {1'249'999, "1.2 MB"},
        {10'000'000, "10 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1 GB"},
        {1'000'000'000, "1 GB"},
        {1'230'000'000, "1.23 GB"},
        {1'234'999'999, "1.23 GB"},
        {1'235'000'000, "1.24 GB"},
        {1'500'000'000, "1.5 GB"},
        {1'005'000'000, "1.01 GB"},
        {999'995'000'000, "1 TB"},
        {2'500'000'000'000, "2.5 TB"},
        {1'000'000'000'000'000, "1 PB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
        {-1, "-1 byte"},
        {-1'500'000'000, "-1.5 GB"},
        {std::numeric_limits<qint64>::min(), "-9.22 EB"},
    };
    for (const auto& c : cases) {
        // Streaming the byte count after the check names the failing row.
        EXPECT_EQ(formatBytes(c.bytes, en).toStdString(), c.text) << c.bytes;
    }
}

TEST(FormatBytes, UsesTheLocaleDecimalSeparator) {
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatBytes(1'230'000'000, de).toStdString(), "1,23 GB");
    EXPECT_EQ(formatBytes(1'200'000, de).toStdString(), "1,2 MB");
    EXPECT_EQ(formatBytes(0, de).toStdString(), "0 bytes");
}

TEST(FormatBytes, AFreedFigureSaysHowFarItHolds) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // A figure that is not complete reads "at least", a shared one reads "up to", and one that is
    // both reads "about". Only a complete, unshared figure is shown bare.
    const struct {
        bool complete;
        bool shared;
        const char* text;
    } cases[] = {
        {true, false, "1.2 MB"},
        {false, false, "at least 1.2 MB"},
        {true, true, "up to 1.2 MB"},
        {false, true, "about 1.2 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFreedBytes(1'200'000, c.complete, c.shared, en).toStdString(), c.text) << c.text;
}

TEST(FormatCount, GroupsDigitsAsTheLocaleDoes) {
    EXPECT_EQ(formatCount(1'234'567, QLocale(QLocale::English, QLocale::UnitedStates)).toStdString(), "1,234,567");
    EXPECT_EQ(formatCount(1'234'567, QLocale(QLocale::German, QLocale::Germany)).toStdString(), "1.234.567");
    EXPECT_EQ(formatCount(12, QLocale(QLocale::English, QLocale::UnitedStates)).toStdString(), "12");
}
