/*
 * Checks the screen registry against the sidebar's screen list. There must be one row per screen,
 * in the same order, each with a view factory, and a lookup by screen must return that very row.
 * Each row's placeholder view must be an EmptyState titled for its screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ScreenRegistry.h"
#include "app/ScreenViews.h"
#include "ui/widgets/EmptyState.h"

namespace tolm::app {
namespace {

TEST(ScreenRegistry, OneRowPerScreenInSidebarOrder) {
    const auto& rows = screenRegistry();
    ASSERT_EQ(rows.size(), model::kAllScreens.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].screen, model::kAllScreens[i]);
        EXPECT_NE(rows[i].makeView, nullptr);
        // This compares addresses, so screenEntry must hand back a reference into the registry,
        // not an equal row held elsewhere.
        EXPECT_EQ(&screenEntry(rows[i].screen), &rows[i]);
    }
    // The two screens that need the width.
    EXPECT_TRUE(screenEntry(model::Screen::lens).narrowsSidebar);
    EXPECT_TRUE(screenEntry(model::Screen::reclaim).narrowsSidebar);
    EXPECT_FALSE(screenEntry(model::Screen::survey).narrowsSidebar);
}

TEST(ScreenRegistry, APlaceholderSaysPlainlyThatTheScreenIsNotBuilt) {
    for (const ScreenEntry& entry : screenRegistry()) {
        std::unique_ptr<QWidget> view(makePlaceholderView(entry));
        auto* placeholder = dynamic_cast<ui::EmptyState*>(view.get());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->title(), QString::fromUtf8(model::title(entry.screen).data()));
        EXPECT_EQ(placeholder->description(), QString::fromUtf8(entry.placeholder));
        // Whatever each row's placeholder text says, it must include these words.
        EXPECT_TRUE(placeholder->description().contains(QStringLiteral("not built yet")));
    }
}

}  // namespace
}  // namespace tolm::app
