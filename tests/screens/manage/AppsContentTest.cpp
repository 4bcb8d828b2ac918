/*
 * Exercises AppsContent, the widget that shows an AppsModel's applications, against a model filled
 * directly through AppsModelTestAccess rather than by a scan. The backend from refusingBackend
 * fails every trash request, so the first test can check three things: rows follow the model's
 * sort, a click on a row's uninstall capsule emits uninstallRequested with that row's entry, and a
 * failed uninstall keeps the row and shows the failure text. The second test checks the empty
 * state and header of a model that holds nothing.
 */
#include "screens/manage/AppsContent.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AppsModel.h"
#include "screens/manage/AppsList.h"
#include "support/ModelTestAccess.h"
#include "support/RemovalOutcomes.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/SegmentedControl.h"

using tolm::model::AppsModelTestAccess;

namespace tolm::screens {
namespace {

using Entry = model::AppsModel::AppEntry;

// Builds an entry from a bundle size and a data total. The identifier stays empty unless given,
// and the detail line then falls back to the path, as the Obsidian row shows.
Entry entry(std::string path, std::string name, qint64 size, qint64 data, std::optional<std::string> id = {}) {
    Entry e;
    e.path = std::move(path);
    e.name = std::move(name);
    e.size = size;
    e.dataTotal = data;
    e.bundleID = std::move(id);
    return e;
}

// A model whose moves all fail: the content only shows what the model holds.
model::AppsModel::Backend refusingBackend() {
    model::AppsModel::Backend b;
    b.places = [] { return model::AppsPlaces{}; };
    b.scanApplications = [](const model::AppsPlaces&, engine::CancelFlag&) { return std::vector<Entry>{}; };
    b.dataFootprint = [](const Entry&, const model::AppsPlaces&, engine::CancelFlag&) { return qint64(0); };
    b.findLeftovers = [](const Entry&, const model::AppsPlaces&, engine::CancelFlag&) {
        return std::vector<model::AppLeftover>{};
    };
    // Each listed item gets a failed outcome carrying a permission message, and done runs before
    // trash returns. The model therefore has the failure as soon as uninstall returns, with no
    // event loop needed.
    b.trash = [](std::vector<engine::ListedItem> items, std::vector<engine::Anchor>, model::RemovalDone done,
                 model::RemovalPrecheck) {
        std::vector<engine::RemovalOutcome> outcomes;
        for (const engine::ListedItem& item : items) {
            outcomes.push_back(
                tolm::test::outcomeOf(item.path, engine::RemovalOutcome::Result::failed,
                                      "Couldn't move " + item.path + " to the Trash: Permission denied"));
        }
        done(std::move(outcomes));
    };
    return b;
}

// Reads names in display order, row 0 first, so comparisons check the order the list shows rather
// than the order the model stores.
QStringList rowNames(const AppsList* list) {
    QStringList out;
    for (int row = 0; row < list->rowCount(); ++row) out << list->rowTexts(row).name;
    return out;
}

TEST(AppsContent, RowsFollowTheSortAndTheUninstallCapsuleAsksForTheRow) {
    model::AppsModel apps(refusingBackend());
    AppsModelTestAccess::setApps(apps, {entry("/h/A/Editor", "Editor", 900'000, 0, "org.example.Editor"),
                                        entry("/h/A/Obsidian.AppImage", "Obsidian", 300'000, 0),
                                        entry("/h/A/krita.appimage", "krita", 100'000, 5'000'000)});
    AppsContent content(apps);
    content.resize(900, 560);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));

    EXPECT_FALSE(content.showsEmptyState());
    EXPECT_EQ(content.headerSubtitle(), QStringLiteral("3 apps · footprint includes caches, support & containers"));
    AppsList* list = content.list();
    // The default sort is by total footprint. krita has 100,000 + 5,000,000 bytes, which puts it
    // ahead of Editor (900,000) and Obsidian (300,000).
    EXPECT_EQ(rowNames(list), (QStringList{"krita", "Editor", "Obsidian"}));
    EXPECT_EQ(list->rowTexts(1).detail, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(list->rowTexts(2).detail, QStringLiteral("/h/A/Obsidian.AppImage"));
    // Once an entry's data total is above 0, the detail shows both parts instead of the identifier
    // or path.
    EXPECT_EQ(list->rowTexts(0).detail, QString::fromUtf8("app 100 KB · data 5 MB"));

    ui::SegmentedControl* picker = content.sortPicker();
    // Segment 1 selects the bundle-size sort: Editor 900 KB, Obsidian 300 KB, krita 100 KB. The
    // total column still shows krita's 5.1 MB.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(1).center());
    EXPECT_EQ(apps.sort(), model::AppsModel::Sort::bundle);
    EXPECT_EQ(rowNames(list), (QStringList{"Editor", "Obsidian", "krita"}));
    EXPECT_EQ(list->rowTexts(2).total, QStringLiteral("5.1 MB"));

    std::vector<std::string> asked;
    QObject::connect(&content, &AppsContent::uninstallRequested, [&](const Entry& app) { asked.push_back(app.path); });
    // Under the bundle sort, row 1 is Obsidian. The second click, on the middle of row 0, must not
    // ask for an uninstall, so only Obsidian is recorded.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->uninstallButtonRect(1).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(asked, (std::vector<std::string>{"/h/A/Obsidian.AppImage"}));

    // A failed uninstall keeps the row and shows why.
    apps.uninstall(list->apps()[1], {});
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_TRUE(content.messageVisible());
    EXPECT_EQ(content.message(),
              QStringLiteral("Couldn't move /h/A/Obsidian.AppImage to the Trash: Permission denied"));
}

TEST(AppsContent, AnEmptyListShowsNoAppsFound) {
    // The model is never scanned or filled, so the empty state shows right from construction, even
    // though the widget is never shown.
    model::AppsModel apps(refusingBackend());
    AppsContent content(apps);
    EXPECT_TRUE(content.showsEmptyState());
    EXPECT_EQ(content.emptyState()->title(), QStringLiteral("No apps found"));
    EXPECT_EQ(content.emptyState()->symbol(), "square.grid.2x2");
    EXPECT_EQ(content.headerSubtitle(), QStringLiteral("0 apps · footprint includes caches, support & containers"));
}

}  // namespace
}  // namespace tolm::screens
