/*
 * Checks the static table of screens. kScreenRows runs parallel to kAllScreens by index, and
 * screenRow returns a reference into that table. The tests cover raw-value round trips, the
 * uniqueness and completeness of each row, the order of sidebar sections, the numbering of tools
 * cards and which screens narrow the sidebar.
 */
#include "model/Screen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tolm::model;

// Parsing is exact. Case, surrounding spaces and titles such as Overview are all rejected.
TEST(Screen, RawValuesRoundTripExactly) {
    for (Screen s : kAllScreens) EXPECT_EQ(screenFromRawValue(rawValue(s)), s);
    EXPECT_EQ(screenFromRawValue("lens"), Screen::lens);
    for (const char* text : {"Lens", "", "lens ", "LENS", "Overview"}) {
        EXPECT_FALSE(screenFromRawValue(text).has_value()) << text;
    }
}

TEST(Screen, TitlesAndSubtitles) {
    // A screen's title and its raw value can differ.
    EXPECT_EQ(title(Screen::survey), "Overview");
    EXPECT_EQ(rawValue(Screen::survey), "survey");
    EXPECT_TRUE(subtitle(Screen::settings).empty());
    EXPECT_EQ(symbol(Screen::lens), "circle.hexagongrid");
}

// What every row must hold, whatever the screen: the enumeration, the rows
// and kAllScreens agree, and each row names itself, its look and its places.
TEST(ScreenRows, EveryRowIsCompleteAndItsOwn) {
    ASSERT_EQ(kScreenRows.size(), kAllScreens.size());
    std::set<std::string_view> raws, titles, helpTopics;
    for (size_t i = 0; i < kScreenRows.size(); ++i) {
        const ScreenRow& row = kScreenRows[i];
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(row.screen, kAllScreens[i]);
        // Comparing addresses shows that screenRow hands back the table row itself, found by its
        // screen.
        EXPECT_EQ(&screenRow(row.screen), &row);
        EXPECT_TRUE(raws.insert(row.raw).second) << "raw value taken twice";
        EXPECT_FALSE(row.title.empty());
        EXPECT_TRUE(titles.insert(row.title).second) << "title taken twice";
        EXPECT_FALSE(row.symbol.empty());
        EXPECT_NE(row.tint, 0u);
        // The tint must fit in 24 bits, with no alpha byte.
        EXPECT_LE(row.tint, 0xFFFFFFu) << "the tint is 0xRRGGBB, opaque by definition";
        // Entries above the divider carry a subtitle under their title.
        if (row.sidebar != SidebarGroup::footer) {
            EXPECT_FALSE(row.subtitle.empty());
        }
        // Rows may leave the help topic empty, but a named topic belongs to one row only.
        if (!row.helpTopic.empty()) {
            EXPECT_TRUE(helpTopics.insert(row.helpTopic).second) << "help topic named twice";
        }
    }
}

TEST(ScreenRows, EverySidebarSectionHoldsItsScreensOnceInRowOrder) {
    std::multiset<Screen> listed;
    std::vector<SidebarGroup> groups;
    for (const SidebarSection& section : sidebarSections()) {
        SCOPED_TRACE(static_cast<int>(section.group));
        groups.push_back(section.group);
        EXPECT_FALSE(section.screens.empty());
        // Only the top and footer sections go without a title.
        const bool titled = section.group != SidebarGroup::top && section.group != SidebarGroup::footer;
        EXPECT_EQ(section.title.empty(), !titled);
        for (size_t i = 0; i < section.screens.size(); ++i) {
            EXPECT_EQ(screenRow(section.screens[i]).sidebar, section.group);
            if (i > 0) {
                // Within a section, screens must rise strictly in enumeration order.
                EXPECT_LT(section.screens[i - 1], section.screens[i]);
            }
            listed.insert(section.screens[i]);
        }
    }
    EXPECT_EQ(groups, (std::vector<SidebarGroup>{SidebarGroup::top, SidebarGroup::clean, SidebarGroup::manage,
                                                 SidebarGroup::explore, SidebarGroup::footer}));
    // Every screen appears in exactly one section.
    EXPECT_EQ(listed.size(), kScreenCount);
    for (Screen s : kAllScreens) EXPECT_EQ(listed.count(s), 1u) << rawValue(s);
    EXPECT_EQ(sidebarSections()[1].title, "Clean");
}

TEST(ScreenRows, ToolsCardsTakeThePlacesOneToNOnceEach) {
    std::map<int, Screen> places;
    for (const ScreenRow& row : kScreenRows) {
        SCOPED_TRACE(std::string(row.raw));
        // Place 0 means the screen has no card, so it must carry no sentence either.
        if (row.toolsCard.place == 0) {
            EXPECT_TRUE(row.toolsCard.sentence.empty());
            continue;
        }
        EXPECT_FALSE(row.toolsCard.sentence.empty());
        EXPECT_TRUE(places.emplace(row.toolsCard.place, row.screen).second) << "place taken twice";
    }
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.begin()->first, 1);
    // Places are unique, start at 1 and end at the count, so they run 1 to N without gaps. Three
    // cards at 1, 2 and 4 would fail here, since 4 is not 3.
    EXPECT_EQ(places.rbegin()->first, static_cast<int>(places.size()));
    // The Tools screen and Settings have no card of their own.
    EXPECT_EQ(screenRow(Screen::tools).toolsCard.place, 0);
    EXPECT_EQ(screenRow(Screen::settings).toolsCard.place, 0);
}

TEST(ScreenRows, OnlyTheWideScreensNarrowTheSidebar) {
    for (const ScreenRow& row : kScreenRows) {
        // Only reclaim and lens set narrowsSidebar.
        EXPECT_EQ(row.narrowsSidebar, row.screen == Screen::reclaim || row.screen == Screen::lens) << row.raw;
    }
}
