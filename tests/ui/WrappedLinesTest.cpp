/*
 * Checks wrappedLines, which breaks text into at most maxLines lines, each no wider than the given
 * width, and ends the last line with an ellipsis when text is cut off. A table of cases covers
 * empty, blank, multi-line and overlong input at a width of 30 monospace characters. One exact
 * result is then compared as well.
 */
#include "ui/WrappedLines.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include "ui/Fonts.h"

using tolm::ui::wrappedLines;

namespace {

const QChar kEllipsis(0x2026);

// Joins count copies of word with single spaces; for example, 10 copies of "word" give 49
// characters.
QString repeated(const QString& word, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) words << word;
    return words.join(QLatin1Char(' '));
}

}  // namespace

TEST(WrappedLines, KeepToTheLimitAndSayWhenTextGoesOn) {
    const QFont font = tolm::ui::monoFont(10);
    const QFontMetrics metrics(font);
    // With a monospace font this width holds exactly 30 characters. The 10-word case (49
    // characters) therefore takes 2 lines, and the 100-word case runs past 3.
    const int width = metrics.horizontalAdvance(QStringLiteral("x")) * 30;
    struct Case {
        const char* name;
        QString text;
        int maxLines;
        int lines;      // lines shown
        bool ellipsis;  // the last one ends in "…"
    };
    // Whitespace-only text yields no lines, and a trailing line break adds none. An empty line
    // that would follow the limit still counts as text going on.
    const Case cases[] = {
        {"empty", QString(), 2, 0, false},
        {"blank", QStringLiteral(" \n "), 2, 0, false},
        {"one short line", QStringLiteral("done"), 2, 1, false},
        {"a trailing line break", QStringLiteral("done\n"), 1, 1, false},
        {"two lines at a limit of two", QStringLiteral("one\ntwo"), 2, 2, false},
        {"three lines at a limit of two", QStringLiteral("one\ntwo\nthree"), 2, 2, true},
        {"an empty third line", QStringLiteral("one\ntwo\n\nfour"), 2, 2, true},
        {"one long line at a limit of three", repeated(QStringLiteral("word"), 100), 3, 3, true},
        {"one long line that fits in three", repeated(QStringLiteral("word"), 10), 3, 2, false},
        {"one word longer than the width", QString(200, QLatin1Char('a')), 2, 2, true},
        {"a limit below one counts as one", QStringLiteral("one\ntwo"), 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = wrappedLines(c.text, font, width, c.maxLines);
        // On a size mismatch the lines are printed joined by '|'.
        ASSERT_EQ(lines.size(), c.lines) << lines.join(QLatin1Char('|')).toStdString();
        if (lines.isEmpty()) continue;
        EXPECT_EQ(lines.back().endsWith(kEllipsis), c.ellipsis) << lines.back().toStdString();
        // Every returned line, including the one that ends in the ellipsis, must fit within the
        // width.
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
    EXPECT_EQ(wrappedLines(QStringLiteral("one\ntwo\nthree"), font, width, 2),
              (QStringList{QStringLiteral("one"), QStringLiteral("two") + kEllipsis}));
}
