#include "screens/reclaim/DryRunSheet.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Cleaner.h"
#include "model/DevCleanupModel.h"
#include "ui/widgets/CapsuleButton.h"

namespace tolm::screens {
namespace {

using engine::Reclaimable;
using Status = engine::Cleaner::Status;

Reclaimable item(const std::string& path, std::int64_t size, bool command = false) {
    Reclaimable r;
    r.id = path;
    r.path = path;
    r.size = size;
    r.categoryID = "node_modules";
    if (command) r.method = engine::ReclaimMethod::command("/usr/bin/env", {"cargo", "clean"});
    return r;
}

model::DevCleanupModel::Backend fake(Status status, model::TrashFigures* trash = nullptr) {
    model::DevCleanupModel::Backend b;
    b.now = [] { return std::chrono::system_clock::now(); };
    b.runningConflicts = [](const model::ReclaimItems&) { return std::unordered_map<std::string, std::string>{}; };
    b.prepareCleanup = [status](bool) -> model::ReclaimCleanup {
        return [status](const model::ReclaimItems& items) {
            std::vector<engine::Cleaner::Result> results;
            for (const auto& r : items) results.push_back({r.id, r, status, status == Status::trashed() ? r.size : 0});
            return results;
        };
    };
    b.sizeOfItem = [](const std::string&) { return std::int64_t{0}; };
    b.trash = trash;
    return b;
}

TEST(DryRunSheet, ReviewThenCleanThenEmptyAndClose) {
    model::TrashFigures trash({[] { return services::TrashMeasure{}; },
                               [](const std::vector<std::string>&) {
                                   return services::TrashEmptying{2, 0, false};
                               }});
    model::DevCleanupModel model(fake(Status::trashed(), &trash));
    DryRunSheet sheet(model, {item("/h/a/node_modules", 800'000'000), item("/h/b/node_modules", 400'000'000)}, {},
                      false);
    int dismissed = 0;
    int rescans = 0;
    sheet.onDismiss = [&] { ++dismissed; };
    sheet.onRescan = [&] { ++rescans; };
    EXPECT_EQ(sheet.countsText(), "2 items · 2 to Trash · 0 via command · 1.2 GB to recover");
    EXPECT_EQ(sheet.confirmButton()->text(), "Move 1.2 GB to Trash");
    sheet.hardDeleteBox()->setChecked(true);
    EXPECT_EQ(sheet.confirmButton()->text(), "Delete 1.2 GB permanently");
    sheet.hardDeleteBox()->setChecked(false);

    sheet.confirmButton()->click();
    EXPECT_EQ(sheet.phase(), DryRunSheet::Phase::cleaning);
    EXPECT_FALSE(sheet.cancelButton()->isEnabled());
    EXPECT_FALSE(sheet.hardDeleteBox()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
    EXPECT_EQ(sheet.headline(), "Moved to the Trash");
    EXPECT_EQ(sheet.summary(), "1.2 GB · 2 items");
    sheet.emptyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.trashEmptied(); }, 5000));
    EXPECT_EQ(sheet.headline(), "Space reclaimed");
    sheet.doneButton()->click();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(rescans, 1);
}

TEST(DryRunSheet, FailuresAndCommandsAreToldHonestly) {
    model::DevCleanupModel failing(fake(Status::failed("Read-only file system")));
    DryRunSheet sheet(failing, {item("/h/a/node_modules", 100)}, {}, true);
    EXPECT_TRUE(sheet.hardDeleteBox()->isChecked());  // the settings' default
    sheet.confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
    EXPECT_EQ(sheet.headline(), "Nothing was removed");
    EXPECT_TRUE(sheet.failureText().contains("node_modules — Read-only file system"));

    model::DevCleanupModel mixed(fake(Status::trashed()));
    DryRunSheet split(mixed, {item("/h/a/node_modules", 3'000), item("/h/rs/target", 1'000, true)}, {}, false);
    EXPECT_EQ(split.confirmButton()->text(), "Clean 4 KB — 1 to Trash, 1 by command");

    int dismissed = 0;
    DryRunSheet empty(mixed, {}, {}, false);
    empty.onDismiss = [&] { ++dismissed; };
    EXPECT_FALSE(empty.confirmButton()->isEnabled());
    QTest::keyClick(&empty, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace tolm::screens
