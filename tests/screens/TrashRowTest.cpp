/*
 * Checks the survey screen's Trash row against an AppModel whose Trash backend is faked. The row
 * asks for one measurement each time it comes on screen and none while hidden. It words a full,
 * partial, empty or unreadable Trash differently, and it empties only after a window-modal
 * confirmation. FakeTrash builds the model and counts the calls made by background work. settle()
 * waits for that work to end, and checks that nothing is still loading or emptying, before the
 * row's texts are read.
 */
#include "screens/survey/TrashRow.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "model/AppModel.h"
#include "model/TrashFigures.h"
#include "services/TrashService.h"
#include "support/BackgroundIdle.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/TrashBanner.h"

namespace tolm::screens {
namespace {

using model::AppModel;
using ui::ConfirmationSheet;
using ui::TrashBanner;

// A model whose Trash is whatever the test says, counting each measurement
// and each emptying.
struct FakeTrash {
    // Atomics, because the backend callbacks are read and written outside the test's own flow
    // while the test also reads them.
    std::atomic<std::int64_t> bytes{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> complete{true};
    std::atomic<int> measured{0};
    std::atomic<int> emptied{0};

    // Only the Trash callbacks matter. The others return empty outcomes so the model can be built.
    std::unique_ptr<AppModel> makeModel() {
        AppModel::Backend backend;
        backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
        backend.measureTrash = [this](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
            ++measured;
            // A failed read reports zero bytes along with the failure flag. complete set to false
            // marks the figure as a floor.
            return services::TrashMeasure{failed ? 0 : bytes.load(), failed.load(), complete.load()};
        };
        backend.emptyTrashFolder = [this](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
            ++emptied;
            // Emptying zeroes the fake Trash, so the next measurement reads 0.
            bytes = 0;
            return services::TrashEmptying{};
        };
        backend.remove = [](const tolm::engine::ListedItem& listed, model::RemovalMode, const model::RemovalRules&) {
            const std::string& path = listed.path;
            engine::RemovalOutcome outcome;
            outcome.path = path;
            return outcome;
        };
        backend.runTool = [](const engine::ChildRequest&) { return engine::ChildOutcome{}; };
        backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
        return std::make_unique<AppModel>(std::move(backend));
    }
};

// Waits until every measurement asked for so far has been applied.
void settle(AppModel& model) {
    // Any measurement or emptying still running would leave the row half updated.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_FALSE(model.trashFigures()->loading());
    EXPECT_FALSE(model.trashFigures()->emptying());
}

struct Host {
    QWidget window;
    // Member order matters: window is constructed first so the layout can take it as parent, and
    // the window then frees the layout.
    QVBoxLayout* layout = new QVBoxLayout(&window);
};

TEST(TrashRow, AsksForOneMeasurementEachTimeItComesOnScreen) {
    FakeTrash trash;
    trash.bytes = 4'000'000;
    auto model = trash.makeModel();
    // The survey's own measurement gives the model a figure first.
    model->trashFigures()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->trashFigures()->bytes() == 4'000'000; }, 10'000));
    settle(*model);
    ASSERT_EQ(trash.measured, 1);

    Host host;
    auto* row = makeTrashRow(*model->trashFigures(), false, &host.window);
    host.layout->addWidget(row);
    EXPECT_EQ(trash.measured, 1);  // not on screen yet

    host.window.show();
    // Showing the row asks for exactly one fresh measurement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash.measured == 2; }, 10'000));
    settle(*model);
    EXPECT_EQ(trash.measured, 2);
    EXPECT_EQ(row->subtitleText(), QStringLiteral("free it by emptying the Trash"));
    // 4,000,000 bytes reads as 4 MB.
    EXPECT_EQ(row->figureText(), QStringLiteral("4 MB"));
    EXPECT_TRUE(row->emptyButton()->isVisible());

    // Hiding asks for nothing; showing again asks for one more.
    host.window.hide();
    settle(*model);
    EXPECT_EQ(trash.measured, 2);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash.measured == 3; }, 10'000));
    settle(*model);
    EXPECT_EQ(trash.measured, 3);
}

// A Trash that could be read only in part shows its figure as a floor, and
// the question to empty it says so too.
TEST(TrashRow, AFigureThatMayBeShortSaysAtLeast) {
    FakeTrash trash;
    trash.bytes = 4'000'000;
    trash.complete = false;
    auto model = trash.makeModel();
    Host host;
    // Passing true keeps the row on screen even when empty.
    auto* row = makeTrashRow(*model->trashFigures(), true, &host.window);
    host.layout->addWidget(row);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash.measured == 1; }, 10'000));
    settle(*model);
    EXPECT_EQ(row->figureText(), QStringLiteral("at least 4 MB"));
    QTest::mouseClick(row->emptyButton(), Qt::LeftButton);
    const QPointer<ConfirmationSheet> box = row->confirmation();
    ASSERT_NE(box, nullptr);
    // Non-breaking spaces keep the whole figure together inside the question.
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("freeing at\u00A0least\u00A04\u00A0MB")))
        << box->text().toStdString();
    // Declined, so nothing is emptied before the next measurement.
    box->reject();

    // With a complete read, the "at least" wording goes away.
    trash.complete = true;
    model->trashFigures()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash.measured == 2; }, 10'000));
    settle(*model);
    EXPECT_EQ(row->figureText(), QStringLiteral("4 MB"));
}

TEST(TrashRow, AHiddenRowAsksForNoMeasurement) {
    FakeTrash trash;
    auto model = trash.makeModel();  // readable and empty: the row is absent
    Host host;
    // Passing false lets the row hide itself when the Trash is empty, so it never asks for a
    // measurement.
    auto* row = makeTrashRow(*model->trashFigures(), false, &host.window);
    host.layout->addWidget(row);
    host.window.show();
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(trash.measured, 0);

    // Asked to stay on screen when empty, the same Trash shows "empty" and 0 as a number.
    auto* kept = makeTrashRow(*model->trashFigures(), true, &host.window);
    host.layout->addWidget(kept);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash.measured == 1; }, 10'000));
    settle(*model);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->subtitleText(), QStringLiteral("empty"));
    EXPECT_EQ(kept->figureText(), QStringLiteral("0 bytes"));
    EXPECT_FALSE(kept->emptyButton()->isVisible());
    // The first row stays hidden even after a measurement exists.
    EXPECT_FALSE(row->isVisible());
}

TEST(TrashRow, EmptiesOnlyAfterTheConfirmation) {
    FakeTrash trash;
    trash.bytes = 2'500'000'000;
    auto model = trash.makeModel();
    Host host;
    auto* row = makeTrashRow(*model->trashFigures(), true, &host.window);
    host.layout->addWidget(row);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->trashFigures()->bytes() == 2'500'000'000; }, 10'000));
    settle(*model);

    // Declined: nothing is emptied.
    QTest::mouseClick(row->emptyButton(), Qt::LeftButton);
    QPointer<ConfirmationSheet> box = row->confirmation();
    ASSERT_NE(box, nullptr);
    // Window-modal, so it blocks only its own window.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("2.5\u00A0GB"))) << box->text().toStdString();
    EXPECT_FALSE(model->trashFigures()->emptying());
    // Escape cancels; so would Return, the default being Cancel.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    settle(*model);
    EXPECT_EQ(trash.emptied, 0);
    // The figure is unchanged because no emptying ran.
    EXPECT_EQ(model->trashFigures()->bytes(), 2'500'000'000);

    // Confirmed: the model empties.
    QTest::mouseClick(row->emptyButton(), Qt::LeftButton);
    box = row->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(trash.emptied, 0);
    QAbstractButton* confirm = box->confirmButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Empty"));
    // Clicking confirm starts emptying at once, and the row shows its busy state before the
    // background work ends.
    confirm->click();
    EXPECT_TRUE(model->trashFigures()->emptying());
    EXPECT_EQ(row->subtitleText(), QString::fromUtf8("emptying the Trash…"));
    EXPECT_TRUE(row->spinner()->isVisible());
    EXPECT_FALSE(row->emptyButton()->isVisible());
    settle(*model);
    EXPECT_EQ(trash.emptied, 1);
    // The fake zeroed the Trash, so the next measurement reads 0 and the row reads empty.
    EXPECT_EQ(model->trashFigures()->bytes(), 0);
    EXPECT_EQ(row->subtitleText(), QStringLiteral("empty"));
}

TEST(TrashRow, AnUnreadableTrashOffersToOpenItsFolder) {
    FakeTrash trash;
    trash.bytes = 900;
    auto model = trash.makeModel();
    model->trashFigures()->refresh();
    Host host;
    auto* row = makeTrashRow(*model->trashFigures(), false, &host.window);
    host.layout->addWidget(row);
    QList<QUrl> opened;
    // The injected opener records the URL instead of opening a file manager.
    row->setFolderOpener([&](const QUrl& url) { opened << url; });
    host.window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->trashFigures()->bytes() == 900; }, 10'000));
    settle(*model);

    // The next measurement fails, which marks the Trash unreadable.
    trash.failed = true;
    model->trashFigures()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->trashFigures()->accessible(); }, 10'000));
    EXPECT_EQ(row->subtitleText(), QStringLiteral("Tolm can't read the Trash"));
    EXPECT_EQ(row->figureText(), QString());  // the older size is not shown
    EXPECT_TRUE(row->openFolderButton()->isVisible());
    EXPECT_FALSE(row->emptyButton()->isVisible());
    QTest::mouseClick(row->openFolderButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), TrashBanner::trashFolderUrl());
    // The URL is a local folder path ending in /Trash.
    EXPECT_TRUE(opened.front().toLocalFile().endsWith(QStringLiteral("/Trash")));
}

}  // namespace
}  // namespace tolm::screens
