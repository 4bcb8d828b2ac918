#include "model/ToQString.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using tolm::model::toQString;

TEST(ToQString, ConvertsExactlyTheBytesOfTheView) {
    struct Case {
        std::string_view bytes;
        QString expected;
    };
    const std::string whole = "cache/Ærø.txt";
    const Case cases[] = {
        {"", QString()},
        {"plain", QStringLiteral("plain")},
        {whole, QStringLiteral("cache/\u00C6r\u00F8.txt")},
        // A view into the middle of a longer text stops at its own end.
        {std::string_view(whole).substr(0, 5), QStringLiteral("cache")},
        {std::string_view("a\0b", 3), QString::fromUtf8("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(toQString(c.bytes), c.expected) << c.bytes;
}
