/*
 * Checks that countText uses the singular noun only for exactly 1 and the plural otherwise,
 * including 0 and negatives. groupedCountText additionally groups digits by the default locale.
 */
#include "model/CountText.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tolm::model;

TEST(CountText, TheNounAgreesWithTheCount) {
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{0, "0 items"},   {1, "1 item"},    {2, "2 items"},
                 {11, "11 items"}, {-1, "-1 items"}, {1234, "1234 items"}};
    for (const auto& c : cases) {
        EXPECT_EQ(countText(c.count, QStringLiteral("item"), QStringLiteral("items")), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(countText(1, QStringLiteral("copy"), QStringLiteral("copies")), QStringLiteral("1 copy"));
    EXPECT_EQ(countText(3, QStringLiteral("copy"), QStringLiteral("copies")), QStringLiteral("3 copies"));
}

TEST(CountText, GroupedCountUsesTheLocale) {
    const QLocale saved;
    // Sets the default locale to US English to pin the comma separator, then restores it so later
    // tests are not affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(groupedCountText(1234, QStringLiteral("item"), QStringLiteral("items")), QStringLiteral("1,234 items"));
    EXPECT_EQ(groupedCountText(1, QStringLiteral("item"), QStringLiteral("items")), QStringLiteral("1 item"));
    QLocale::setDefault(saved);
}
