/*
 * Tests DryRunSheet, the review-then-clean sheet over a CleanupRun. It lists the items to reclaim,
 * words the confirm button by method and by the hard-delete choice, and runs the clean-up on
 * confirm. Its phase then moves to done, where the headline, summary and failure text tell the
 * outcome. Each CleanupRun gets a fake backend whose clean-up maps every item through a
 * CleanupAnswer, so each test picks per path whether an item moved, failed, was held or was only
 * partly measured. The done phase arrives asynchronously, so tests wait for it with qWaitFor.
 */
#include "screens/reclaim/DryRunSheet.h"

#include <QCheckBox>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/reclaim/Cleaner.h"
#include "model/CleanupRun.h"
#include "model/TrashFigures.h"
#include "screens/reclaim/ReviewList.h"
#include "support/CleanupRecords.h"
#include "support/Screenshot.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/GlowMark.h"

namespace tolm::screens {
namespace {

using engine::Reclaimable;
using tolm::test::CleanupAnswer;
using tolm::test::failingWith;
using tolm::test::movedWhole;

// Every item is in category node_modules. With command set, the item runs "cargo clean" through
// /usr/bin/env instead of going to the Trash, and the sheet counts it "via command".
Reclaimable item(const std::string& path, std::int64_t size, bool command = false) {
    Reclaimable r;
    r.id = path;
    r.path = path;
    r.size = size;
    r.categoryID = "node_modules";
    if (command) r.method = engine::ReclaimMethod::command("/usr/bin/env", {"cargo", "clean"});
    return r;
}

// prepareCleanup ignores its flag and returns a clean-up that answers each item in order, one
// record per item. sizeOfItem reports 0, and trash stays null unless given.
model::CleanupRun::Backend fake(CleanupAnswer answer, model::TrashFigures* trash = nullptr) {
    model::CleanupRun::Backend b;
    b.prepareCleanup = [answer](bool) -> model::ReclaimCleanup {
        return [answer](const model::ReclaimItems& items) {
            std::vector<engine::Cleaner::Record> results;
            for (const auto& r : items) results.push_back(answer(r));
            return results;
        };
    };
    b.sizeOfItem = [](const std::string&, const engine::CancelFlag*) { return std::int64_t{0}; };
    b.trash = trash;
    return b;
}

TEST(DryRunSheet, ReviewThenCleanThenEmptyAndClose) {
    // Trash figures whose measure is empty and whose emptying reports {2, 0, false}, so the empty
    // button can finish.
    model::TrashFigures trash({[](const std::vector<std::string>&) { return services::TrashMeasure{}; },
                               [](const std::vector<std::string>&) {
                                   return services::TrashEmptying{2, 0, false};
                               }});
    model::CleanupRun cleanup(fake(movedWhole(), &trash));
    DryRunSheet sheet(cleanup, {item("/h/a/node_modules", 800'000'000), item("/h/b/node_modules", 400'000'000)}, {},
                      false, "/h");
    int dismissed = 0;
    int rescans = 0;
    sheet.onDismiss = [&] { ++dismissed; };
    sheet.onRescan = [&] { ++rescans; };
    // 800 MB + 400 MB make 1.2 GB in decimal units.
    EXPECT_EQ(sheet.countsText(), "2 items · 2 to Trash · 0 via command · 1.2 GB to recover");
    EXPECT_EQ(sheet.confirmButton()->text(), "Move 1.2 GB to Trash");
    // The hard-delete box changes only the wording. It is unticked again so the run moves the
    // items to the Trash.
    sheet.hardDeleteBox()->setChecked(true);
    EXPECT_EQ(sheet.confirmButton()->text(), "Delete 1.2 GB permanently");
    sheet.hardDeleteBox()->setChecked(false);

    sheet.confirmButton()->click();
    EXPECT_EQ(sheet.phase(), DryRunSheet::Phase::cleaning);
    // While cleaning, cancel and the hard-delete box are both disabled.
    EXPECT_FALSE(sheet.cancelButton()->isEnabled());
    EXPECT_FALSE(sheet.hardDeleteBox()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
    EXPECT_EQ(sheet.headline(), "Moved to the Trash");
    EXPECT_EQ(sheet.summary(), "1.2 GB · 2 items");
    sheet.emptyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.trashEmptied(); }, 5000));
    EXPECT_EQ(sheet.headline(), "Space reclaimed");
    sheet.doneButton()->click();
    // Done both dismisses the sheet and asks for a rescan, each exactly once.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(rescans, 1);
}

TEST(DryRunSheet, FailuresAndCommandsAreToldHonestly) {
    model::CleanupRun failing(fake(failingWith("Read-only file system")));
    // The fourth argument, true, starts the sheet with hard delete ticked.
    DryRunSheet sheet(failing, {item("/h/a/node_modules", 100)}, {}, true, "/h");
    EXPECT_TRUE(sheet.hardDeleteBox()->isChecked());  // the settings' default
    sheet.confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
    EXPECT_EQ(sheet.headline(), "Nothing was removed");
    // The failure line names the item by its last path component, followed by the error.
    EXPECT_TRUE(sheet.failureText().contains("node_modules — Read-only file system"));

    model::CleanupRun mixed(fake(movedWhole()));
    DryRunSheet split(mixed, {item("/h/a/node_modules", 3'000), item("/h/rs/target", 1'000, true)}, {}, false, "/h");
    // 3,000 + 1,000 bytes read as 4 KB. With both methods present, the button counts each.
    EXPECT_EQ(split.confirmButton()->text(), "Clean 4 KB — 1 to Trash, 1 by command");

    int dismissed = 0;
    // An empty review cannot be confirmed, yet Escape still dismisses it.
    DryRunSheet empty(mixed, {}, {}, false, "/h");
    empty.onDismiss = [&] { ++dismissed; };
    EXPECT_FALSE(empty.confirmButton()->isEnabled());
    QTest::keyClick(&empty, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
}

// An item a program started meanwhile holds is left alone by the clean-up:
// it is neither reclaimed nor told as a failure.
TEST(DryRunSheet, AnItemLeftAloneIsNoFailure) {
    model::CleanupRun cleanup(fake([](const engine::Reclaimable& r) {
        // heldBy marks the Code cache as held by "code". Only the node_modules item counts, so the
        // summary reads 3 KB and 1 item.
        return r.path == "/h/.config/Code/Cache" ? engine::Cleaner::heldBy(r, "code") : movedWhole()(r);
    }));
    DryRunSheet sheet(cleanup, {item("/h/a/node_modules", 3'000), item("/h/.config/Code/Cache", 5'000)}, {}, false,
                      "/h");
    sheet.confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
    EXPECT_EQ(sheet.headline(), "Moved to the Trash");
    EXPECT_EQ(sheet.summary(), "3 KB · 1 item");
    EXPECT_TRUE(sheet.failureText().isEmpty());
    EXPECT_EQ(cleanup.reclaimedCount(), 1);
    EXPECT_TRUE(cleanup.failures().empty());
}

// A moved folder part of which could not be measured gives back more than
// its figure: where that figure is below the review's, the done face says
// "at least". One on a volume that can share blocks between files (a
// reflinked copy on XFS or Btrfs) may give back less: "up to". Both at once:
// "about".
TEST(DryRunSheet, AFreedFigureSaysHowFarItHolds) {
    // gave is what the second item frees. complete false means part of it could not be measured,
    // and shared means its blocks may be shared.
    struct Case {
        const char* name;
        std::int64_t gave;
        bool complete;
        bool shared;
        const char* summary;
    };
    // The review lists 3 MB + 1 MB = 4 MB. When the second item gives back 600,000 bytes, the
    // total is 3.6 MB, below the review, so "of the 4 MB reviewed" is added.
    const Case cases[] = {
        {"part could not be read", 600'000, false, false, "at least 3.6 MB of the 4 MB reviewed · 2 items"},
        {"its blocks may be shared", 1'000'000, true, true, "up to 4 MB · 2 items"},
        {"both", 600'000, false, true, "about 3.6 MB of the 4 MB reviewed · 2 items"},
        {"neither", 1'000'000, true, false, "4 MB · 2 items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the second item's record follows the case; the first always moves whole.
        model::CleanupRun cleanup(fake([&c](const engine::Reclaimable& r) {
            if (r.path != "/h/b/node_modules") return movedWhole()(r);
            engine::Cleaner::Record record = tolm::test::removedRecord(r, c.gave);
            record.outcome.freedComplete = c.complete;
            record.outcome.freedShared = c.shared;
            return record;
        }));
        DryRunSheet sheet(cleanup, {item("/h/a/node_modules", 3'000'000), item("/h/b/node_modules", 1'000'000)}, {},
                          false, "/h");
        sheet.confirmButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
        EXPECT_EQ(sheet.summary(), c.summary);
    }
}

// The done face's figure is the review's for what went: the removal's own
// measure (which also counts the folders' own blocks and what grew since the
// survey) never makes it differ. Where an item gave back less than the
// review listed, the face says so against the review's figure.
TEST(DryRunSheet, TheDoneFigureIsTheReviewsForWhatWent) {
    // 819.2 MB + 24.6 MB make the 843.8 MB reviewed.
    constexpr std::int64_t kChrome = 819'200'000;
    constexpr std::int64_t kCode = 24'600'000;
    struct Case {
        const char* name;
        std::int64_t chromeGave;  // -1: failed
        std::int64_t codeGave;
        const char* summary;
    };
    // When items give back more than listed, the summary keeps the review's 843.8 MB. When Chrome
    // gives 700 MB, Code still counts its reviewed 24.6 MB, making 724.6 MB. A failed item counts
    // as skipped.
    const Case cases[] = {
        {"both went, measured with their folders' blocks", 826'000'000, 25'300'000, "843.8 MB · 2 items"},
        {"both went, measured as listed", kChrome, kCode, "843.8 MB · 2 items"},
        {"one shrank before it went", 700'000'000, 25'300'000, "724.6 MB of the 843.8 MB reviewed · 2 items"},
        {"one failed", -1, 25'300'000, "24.6 MB · 1 item · 1 skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::CleanupRun cleanup(fake([&c](const engine::Reclaimable& r) {
            const std::int64_t gave = r.path == "/h/.cache/google-chrome" ? c.chromeGave : c.codeGave;
            if (gave < 0) return engine::Cleaner::failedWith(r, "Permission denied");
            return tolm::test::removedRecord(r, gave);
        }));
        DryRunSheet sheet(cleanup, {item("/h/.cache/google-chrome", kChrome), item("/h/.config/Code/Cache", kCode)}, {},
                          false, "/h");
        EXPECT_EQ(sheet.countsText(), "2 items · 2 to Trash · 0 via command · 843.8 MB to recover");
        sheet.confirmButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
        EXPECT_EQ(sheet.summary(), c.summary);
        // Screenshots are taken only for the first and third cases, in both themes.
        if (&c == &cases[0] || &c == &cases[2]) {
            const QString name = &c == &cases[0] ? "reclaim-sheet-done-figure" : "reclaim-sheet-done-less";
            for (const bool dark : {true, false}) {
                ui::applyTheme(&sheet, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
                EXPECT_FALSE(tolm::test::saveScreenshot(&sheet, name + (dark ? "-dark" : "-light")).isEmpty());
            }
        }
    }
}

// The rows name the folder that holds each item as the uninstall sheet
// does: the home folder written "~", anything else whole.
TEST(DryRunSheet, RowsWriteTheHomeFolderAsTilde) {
    model::CleanupRun cleanup(fake(movedWhole()));
    DryRunSheet sheet(cleanup,
                      {item("/h/proj/rs/target", 3'000), item("/h/.cache/yarn", 2'000), item("/hx/web/node_modules", 1),
                       item("/srv/build/node_modules", 1)},
                      {}, false, "/h/");
    QAbstractItemModel* rows = sheet.list()->model();
    QStringList folders;
    for (int row = 0; row < rows->rowCount(); ++row)
        folders << rows->index(row, 0).data(ReviewListModel::folderRole).toString();
    EXPECT_EQ(folders, (QStringList{"~/proj/rs", "~/.cache", "/hx/web", "/srv/build"}));
    // The display text is the item's last path component.
    EXPECT_EQ(rows->index(0, 0).data(Qt::DisplayRole).toString(), "target");
}

// The done face's mark is a blurred disc: its glow fades out inside the
// mark's box, so no edge of the box cuts it into a soft square.
TEST(DryRunSheet, TheDoneGlowIsADiscNotASquare) {
    model::CleanupRun cleanup(fake(movedWhole()));
    DryRunSheet sheet(cleanup, {item("/h/a/node_modules", 3'000)}, {}, false, "/h");
    sheet.confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.phase() == DryRunSheet::Phase::done; }, 5000));
    ui::GlowMark* mark = nullptr;
    // Keeps the last GlowMark found among the sheet's children.
    for (QWidget* child : sheet.findChildren<QWidget*>()) {
        if (auto* glow = dynamic_cast<ui::GlowMark*>(child)) mark = glow;
    }
    ASSERT_NE(mark, nullptr);
    // The mark is rendered alone onto a transparent image, so every alpha value comes from its own
    // paint.
    QImage image(mark->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    mark->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int w = image.width();
    const int h = image.height();
    int edgeInk = 0;
    // Counts pixels with any alpha on the four border lines. Ink there means the box's edge
    // clipped the glow.
    for (int x = 0; x < w; ++x) edgeInk += (qAlpha(image.pixel(x, 0)) > 0) + (qAlpha(image.pixel(x, h - 1)) > 0);
    for (int y = 0; y < h; ++y) edgeInk += (qAlpha(image.pixel(0, y)) > 0) + (qAlpha(image.pixel(w - 1, y)) > 0);
    EXPECT_EQ(edgeInk, 0) << "the glow reaches the edge of its " << w << " x " << h << " box";
    // Round: as strong along a diagonal as straight out, clear of the symbol.
    const QPoint centre(w / 2, h / 2);
    for (const int distance : {34, 42, 50, 58}) {
        // distance / √2 on each axis gives the same radius along the diagonal: 34 px becomes 24 px
        // on each axis.
        const int diagonal = static_cast<int>(std::lround(distance / std::sqrt(2.0)));
        const int straight = qAlpha(image.pixel(centre + QPoint(distance, 0)));
        const int slanted = qAlpha(image.pixel(centre + QPoint(diagonal, diagonal)));
        // At equal radius the two readings stay within 3 alpha levels, which a round glow gives
        // and a square one does not.
        EXPECT_NEAR(straight, slanted, 3) << "at " << distance << " px";
        EXPECT_GT(straight, 0) << "at " << distance << " px";
    }
    for (const bool dark : {true, false}) {
        ui::applyTheme(&sheet, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        EXPECT_FALSE(tolm::test::saveScreenshot(&sheet, dark ? "reclaim-sheet-done-dark" : "reclaim-sheet-done-light")
                         .isEmpty());
    }
}

}  // namespace
}  // namespace tolm::screens
