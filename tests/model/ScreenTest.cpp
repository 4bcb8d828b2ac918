#include "model/Screen.h"

#include <gtest/gtest.h>

#include <set>

using namespace tolm::model;

TEST(Screen, RawValuesRoundTripExactly) {
    for (Screen s : kAllScreens) EXPECT_EQ(screenFromRawValue(rawValue(s)), s);
    EXPECT_EQ(screenFromRawValue("lens"), Screen::lens);
    for (const char* text : {"Lens", "", "lens ", "LENS", "Overview"}) {
        EXPECT_FALSE(screenFromRawValue(text).has_value()) << text;
    }
}

TEST(Screen, TitlesAndSubtitles) {
    EXPECT_EQ(title(Screen::survey), "Overview");
    EXPECT_EQ(rawValue(Screen::survey), "survey");
    EXPECT_TRUE(subtitle(Screen::settings).empty());
    EXPECT_EQ(symbol(Screen::lens), "circle.hexagongrid");
}

TEST(Screen, SidebarSectionsListTenScreensOnce) {
    std::multiset<Screen> listed;
    for (const auto& section : sidebarSections()) {
        for (int i = 0; i < section.count; ++i) listed.insert(section.screens[i]);
    }
    EXPECT_EQ(listed.size(), 10u);
    for (Screen s : kAllScreens) {
        const size_t expected = (s == Screen::tools || s == Screen::settings) ? 0 : 1;
        EXPECT_EQ(listed.count(s), expected) << rawValue(s);
    }
    EXPECT_EQ(sidebarSections()[1].title, "Clean");
}
