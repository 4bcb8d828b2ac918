#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/PrivacyTraceTable.h"

using namespace tolm::model;

namespace {

struct Row {
    std::string app;
    std::string kind;
    std::vector<std::string> locations;
    std::vector<std::string> processNames;
};

std::vector<std::string> used(const auto& entries) {
    std::vector<std::string> out;
    bool gap = false;
    for (const std::string_view slot : entries) {
        if (slot.empty()) {
            gap = true;
            continue;
        }
        EXPECT_FALSE(gap) << "a used slot after an empty one: " << slot;
        out.emplace_back(slot);
    }
    return out;
}

}  // namespace

TEST(PrivacyTraceTable, RowByRow) {
    const std::vector<Row> expected = {
        {"Web", "Caches", {"/.cache/epiphany"}, {"epiphany"}},
        {"Web",
         "History",
         {"/.local/share/epiphany/ephy-history.db", "/.local/share/epiphany/ephy-history.db-wal"},
         {"epiphany"}},
        {"Chrome", "Caches", {"/.cache/google-chrome", "/.config/google-chrome/Default/Cache"}, {"chrome"}},
        {"Chrome", "History", {"/.config/google-chrome/Default/History"}, {"chrome"}},
        {"Chrome",
         "Cookies",
         {"/.config/google-chrome/Default/Cookies", "/.config/google-chrome/Default/Network/Cookies"},
         {"chrome"}},
        {"Brave", "Caches", {"/.cache/BraveSoftware", "/.config/BraveSoftware/Brave-Browser/Default/Cache"}, {"brave"}},
        {"Edge", "Caches", {"/.cache/microsoft-edge", "/.config/microsoft-edge/Default/Cache"}, {"msedge"}},
        {"Chromium", "Caches", {"/.cache/chromium"}, {"chromium"}},
        {"Firefox", "Caches", {"/.cache/mozilla/firefox"}, {"firefox", "firefox-esr", "firefox-bin"}},
        {"System", "Recent items", {"/.local/share/recently-used.xbel"}, {}},
    };
    ASSERT_EQ(kPrivacyTraceDefinitions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const PrivacyTraceDefinition& row = kPrivacyTraceDefinitions[i];
        EXPECT_EQ(row.app, expected[i].app);
        EXPECT_EQ(row.kind, expected[i].kind);
        EXPECT_EQ(used(row.locations), expected[i].locations);
        EXPECT_EQ(used(row.processNames), expected[i].processNames);
    }
}

TEST(PrivacyTraceTable, RowsAreWellFormed) {
    const std::set<std::string> kinds = {"Caches", "History", "Cookies", "Recent items"};
    std::set<std::string> ids;
    for (const PrivacyTraceDefinition& row : kPrivacyTraceDefinitions) {
        SCOPED_TRACE(std::string(row.app) + " " + std::string(row.kind));
        EXPECT_TRUE(kinds.contains(std::string(row.kind)));
        // The id is app and kind run together; no two rows may share one.
        EXPECT_TRUE(ids.insert(std::string(row.app) + std::string(row.kind)).second);
        EXPECT_FALSE(used(row.locations).empty());
        for (const std::string& location : used(row.locations)) {
            // Every location lies in one of the user's own data folders.
            const bool inHomeData = location.starts_with("/.cache/") || location.starts_with("/.config/") ||
                                    location.starts_with("/.local/share/");
            EXPECT_TRUE(inHomeData) << location;
            EXPECT_EQ(location.find("/../"), std::string::npos);
            EXPECT_NE(location.back(), '/');
        }
        for (const std::string& name : used(row.processNames)) {
            // A kernel comm name holds at most 15 bytes; a longer one could
            // only ever match the executable's name.
            EXPECT_LE(name.size(), 15u) << name;
            EXPECT_EQ(name.find('/'), std::string::npos);
        }
    }
}

TEST(PrivacyTraceTable, RecentItemsAreOnlyTheRecentFilesListAndNeverLock) {
    const PrivacyTraceDefinition& recent = kPrivacyTraceDefinitions.back();
    ASSERT_EQ(recent.app, "System");
    EXPECT_EQ(used(recent.locations), std::vector<std::string>{"/.local/share/recently-used.xbel"});
    EXPECT_TRUE(used(recent.processNames).empty());
}
