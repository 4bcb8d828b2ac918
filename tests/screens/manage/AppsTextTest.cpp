/*
 * Checks the pure text functions behind the apps screen: the scanning label, the header count,
 * each row's detail and total, and the uninstall sheet's title, summary, button text and byte
 * total. Most tests run a table of cases through one function and stream the failing input into
 * the assertion message.
 */
#include "screens/manage/AppsText.h"

#include <gtest/gtest.h>

namespace tolm::screens {
namespace {

using Entry = model::AppsModel::AppEntry;

// Every entry is named "Editor", so the cases differ only in path, identifier and sizes.
Entry entry(std::string path, std::optional<std::string> id, qint64 size, qint64 data) {
    Entry e;
    e.path = std::move(path);
    e.name = "Editor";
    e.bundleID = std::move(id);
    e.size = size;
    e.dataTotal = data;
    return e;
}

TEST(AppsText, ReadingLabelWritesTheHomeFolderAsTilde) {
    const struct {
        const char* folder;
        const char* home;
        const char* text;
    } cases[] = {
        {"/home/ann/Applications", "/home/ann", "Reading ~/Applications…"},
        {"/home/anne/Applications", "/home/ann", "Reading /home/anne/Applications…"},
        {"/srv/Applications", "/home/ann", "Reading /srv/Applications…"},
        {"/Applications", "/", "Reading /Applications…"},
    };
    // The home folder is replaced only as a whole leading component. "/home/anne" is not under
    // "/home/ann", and a home of "/" leaves every path as it is.
    for (const auto& c : cases) EXPECT_EQ(appsReadingLabel(c.folder, c.home), QString::fromUtf8(c.text)) << c.folder;
}

TEST(AppsText, HeaderCountHasOneFormForEveryCount) {
    // Both forms are pinned: the singular "1 app" and the plural for any other count.
    EXPECT_EQ(appsHeaderSubtitle(1), QStringLiteral("1 app · footprint includes caches, support & containers"));
    EXPECT_EQ(appsHeaderSubtitle(12), QStringLiteral("12 apps · footprint includes caches, support & containers"));
}

// An application without an identifier (an AppImage with no desktop entry)
// is named by its path, under the home folder written "~/…".
TEST(AppsText, DetailLineShowsTheIdentifierOrPathUntilTheDataIsKnown) {
    const struct {
        Entry app;
        const char* detail;
        const char* total;
    } cases[] = {
        {entry("/h/A/Editor", std::string("org.example.Editor"), 1'200'000, 0), "org.example.Editor", "1.2 MB"},
        {entry("/h/A/Editor", std::nullopt, 1'200'000, 0), "~/A/Editor", "1.2 MB"},
        {entry("/opt/A/Editor", std::nullopt, 1'200'000, 0), "/opt/A/Editor", "1.2 MB"},
        {entry("/hx/Editor.AppImage", std::nullopt, 1'200'000, 0), "/hx/Editor.AppImage", "1.2 MB"},
        {entry("/h/A/Editor", std::string("org.example.Editor"), 1'200'000, 340'000), "app 1.2 MB · data 340 KB",
         "1.5 MB"},
    };
    // With home "/h", "/h/A/Editor" becomes "~/A/Editor", while "/hx/…" stays whole because it
    // only shares characters with the home. A data total above 0 switches the detail to "app … ·
    // data …" and the total to size plus data: 1,200,000 + 340,000 shows as 1.5 MB.
    for (const auto& c : cases) {
        EXPECT_EQ(appDetailLine(c.app, "/h"), QString::fromUtf8(c.detail));
        EXPECT_EQ(appTotalText(c.app), QString::fromUtf8(c.total));
    }
}

TEST(AppsText, SheetTextsCountTheApplicationAndItsLeftovers) {
    const Entry app = entry("/h/A/Editor", std::nullopt, 1'000'000, 5);
    // The entry's data total of 5 bytes is not part of uninstallTotal. Only the application's size
    // plus its leftovers' sizes count: 1,000,000 + 200,000 + 30,000 = 1,230,000.
    EXPECT_EQ(uninstallTotal(app, {}), 1'000'000);
    EXPECT_EQ(uninstallTotal(app, {{"/a", 200'000, {}}, {"/b", 30'000, {}}}), 1'230'000);
    EXPECT_EQ(uninstallTitle(app), QStringLiteral("Uninstall Editor"));
    // Zero leftovers take the plural "items" and one takes "item". 1,000,000 bytes reads "1 MB"
    // and 1,230,000 reads "1.2 MB".
    EXPECT_EQ(uninstallSummary(0, 1'000'000), QString::fromUtf8("Moves the app and 0 leftover items to Trash — 1 MB."));
    EXPECT_EQ(uninstallSummary(1, 1'000'000), QString::fromUtf8("Moves the app and 1 leftover item to Trash — 1 MB."));
    EXPECT_EQ(uninstallSummary(2, 1'230'000),
              QString::fromUtf8("Moves the app and 2 leftover items to Trash — 1.2 MB."));
    EXPECT_EQ(uninstallButtonText(1'230'000), QStringLiteral("Move 1.2 MB to Trash"));
    EXPECT_EQ(lastPathComponent("/h/.config/obsidian"), QStringLiteral("obsidian"));
}

}  // namespace
}  // namespace tolm::screens
