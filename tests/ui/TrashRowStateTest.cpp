/*
 * Checks the pure functions that turn TrashFigures into the Trash row's visibility, its size text
 * and its subtitle, figure kind and button. Each table test runs its cases in a loop and prints
 * every field on failure, so a failing row can be identified.
 */
#include "ui/TrashRowState.h"

#include <gtest/gtest.h>

namespace tolm::ui {
namespace {

// In these cases the row is hidden only when the Trash is readable, holds zero or fewer bytes and
// showWhenEmpty is false. Loading or emptying flags do not bring it back; for example {0, true,
// false, true} stays hidden.
TEST(TrashRowState, VisibilityHidesOnlyAReadableEmptyTrash) {
    const struct {
        TrashFigures figures;
        bool showWhenEmpty;
        bool visible;
    } cases[] = {
        {{0, true, false, false}, false, false},
        {{0, true, false, false}, true, true},
        {{-3, true, false, false}, false, false},
        {{1, true, false, false}, false, true},
        {{0, false, false, false}, false, true},  // unreadable: always shown
        {{500, false, false, false}, false, true},
        {{0, true, true, false}, false, false},  // reading, but hidden by the rule
        {{0, true, false, true}, false, false},
    };
    for (const auto& c : cases) {
        // On failure this prints bytes, accessible, loading, emptying and showWhenEmpty in that
        // order.
        EXPECT_EQ(trashRowVisible(c.figures, c.showWhenEmpty), c.visible)
            << c.figures.bytes << ' ' << c.figures.accessible << ' ' << c.figures.loading << ' ' << c.figures.emptying
            << ' ' << c.showWhenEmpty;
    }
}

// Reading needs all three conditions: loading, readable, and no bytes known. A held figure of 10
// or an unreadable Trash both make it false.
TEST(TrashRowState, ReadingMeansLoadingWithNoFigureKnown) {
    EXPECT_TRUE(isReadingTrash({0, true, true, false}));
    EXPECT_FALSE(isReadingTrash({10, true, true, false}));  // the old figure stays visible
    EXPECT_FALSE(isReadingTrash({0, false, true, false}));
    EXPECT_FALSE(isReadingTrash({0, true, false, false}));
}

// A fifth field set to false turns "4 MB" into "at least 4 MB"; leaving it out gives the plain
// figure.
TEST(TrashRowState, AFigureThatMayBeShortSaysAtLeast) {
    EXPECT_EQ(trashSizeText({4'000'000, true, false, false}), QStringLiteral("4 MB"));
    EXPECT_EQ(trashSizeText({4'000'000, true, false, false, false}), QStringLiteral("at least 4 MB"));
}

// The rules are checked in this order: emptying, then reading, then unreadable, then empty (bytes
// of zero or below), then a size with the Empty button. A case that matches several rules takes
// the earliest; for example {5, false, true, true} is both unreadable and emptying, and it shows
// emptying.
TEST(TrashRowState, FirstMatchingRuleWins) {
    const struct {
        TrashFigures figures;
        const char* subtitle;
        TrashFigure figure;
        TrashButton button;
    } cases[] = {
        {{5, true, false, true}, "emptying the Trash…", TrashFigure::spinner, TrashButton::none},
        // Emptying wins even once the Trash has been marked unreadable.
        {{5, false, true, true}, "emptying the Trash…", TrashFigure::spinner, TrashButton::none},
        {{0, true, true, false}, "reading…", TrashFigure::spinner, TrashButton::none},
        // Unreadable shows no size, even when an older figure is held.
        {{4096, false, false, false}, "Tolm can't read the Trash", TrashFigure::none, TrashButton::openFolder},
        {{0, false, true, false}, "Tolm can't read the Trash", TrashFigure::none, TrashButton::openFolder},
        {{0, true, false, false}, "empty", TrashFigure::size, TrashButton::none},
        {{-1, true, false, false}, "empty", TrashFigure::size, TrashButton::none},
        {{1, true, false, false}, "free it by emptying the Trash", TrashFigure::size, TrashButton::empty},
        // A known figure stays on show while it is measured again.
        {{700, true, true, false}, "free it by emptying the Trash", TrashFigure::size, TrashButton::empty},
    };
    for (const auto& c : cases) {
        const TrashRowState s = trashRowState(c.figures);
        EXPECT_EQ(s.subtitle, QString::fromUtf8(c.subtitle)) << c.subtitle;
        EXPECT_EQ(s.figure, c.figure) << c.subtitle;
        EXPECT_EQ(s.button, c.button) << c.subtitle;
    }
}

}  // namespace
}  // namespace tolm::ui
