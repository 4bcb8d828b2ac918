/*
 * Tests the TrashBanner row widget inside a shown window. It asks for a measurement each time it
 * comes on screen, and stays hidden when the Trash is readable and empty unless told to stay.
 * Emptying is requested only after a window-modal confirmation sheet is accepted, and that sheet
 * follows size changes and is withdrawn once emptying starts. Each test builds a Host, adds the
 * row to its layout and watches signals with QSignalSpy.
 */
#include "ui/widgets/TrashBanner.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"

namespace tolm::ui {
namespace {

// The window is declared before the layout so it is already built when the layout's initializer
// takes its address. Widgets added to the layout end up owned by the window.
struct Host {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
};

// Builds figures for a readable Trash that is neither loading nor emptying, in the order bytes,
// accessible, loading, emptying.
TrashFigures holding(std::int64_t bytes) { return {bytes, true, false, false}; }

TEST(TrashBanner, AsksForAMeasurementEachTimeItComesOnScreen) {
    Host host;
    auto* row = new TrashBanner(holding(4'000'000), false, &host.window);
    host.layout->addWidget(row);
    // The spy is attached before the first show so that the very first request is counted.
    QSignalSpy wanted(row, &TrashBanner::measureWanted);
    EXPECT_EQ(wanted.count(), 0);  // not on screen yet

    host.window.show();
    EXPECT_EQ(wanted.count(), 1);
    EXPECT_EQ(row->subtitleText(), QStringLiteral("free it by emptying the Trash"));
    EXPECT_EQ(row->figureText(), QStringLiteral("4 MB"));
    EXPECT_TRUE(row->emptyButton()->isVisible());

    // Hiding sends no request; only a fresh show does, so the count goes from 1 to 2 after the
    // second show.
    host.window.hide();
    EXPECT_EQ(wanted.count(), 1);
    host.window.show();
    EXPECT_EQ(wanted.count(), 2);
}

TEST(TrashBanner, AHiddenRowAsksForNoMeasurement) {
    Host host;
    // With showWhenEmpty false, a readable Trash of 0 bytes leaves the row hidden even after the
    // window is shown.
    auto* row = new TrashBanner(holding(0), false, &host.window);  // readable and empty: absent
    host.layout->addWidget(row);
    QSignalSpy rowWanted(row, &TrashBanner::measureWanted);
    host.window.show();
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(rowWanted.count(), 0);

    // Asked to stay on screen when empty, the same figures show "empty" and 0 as a number.
    auto* kept = new TrashBanner(holding(0), true);
    QSignalSpy keptWanted(kept, &TrashBanner::measureWanted);
    host.layout->addWidget(kept);
    // This row has no parent until it joins the layout of an already shown window, so the test
    // waits up to 10 s for its single request instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keptWanted.count() == 1; }, 10'000));
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->subtitleText(), QStringLiteral("empty"));
    EXPECT_EQ(kept->figureText(), QStringLiteral("0 bytes"));
    EXPECT_FALSE(kept->emptyButton()->isVisible());

    // Once the Trash holds something the absent row comes on screen, and asks.
    row->setFigures(holding(700));
    // New figures with 700 bytes make the hidden row visible, and coming on screen sends its first
    // request.
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(rowWanted.count(), 1);
    EXPECT_EQ(row->figureText(), QStringLiteral("700 bytes"));
}

TEST(TrashBanner, AsksToEmptyOnlyAfterTheConfirmation) {
    Host host;
    auto* row = new TrashBanner(holding(2'500'000'000), true, &host.window);
    host.layout->addWidget(row);
    QSignalSpy confirmed(row, &TrashBanner::emptyConfirmed);
    host.window.show();

    // Declined: nothing is asked.
    QTest::mouseClick(row->emptyButton(), Qt::LeftButton);
    // QPointer turns null if the sheet is deleted, so later checks can tell a deleted sheet from a
    // hidden one.
    QPointer<ConfirmationSheet> box = row->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->isVisible());
    // The size in the question uses a non-breaking space between number and unit, and the failure
    // message prints the whole text.
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("2.5\u00A0GB"))) << box->text().toStdString();
    // Escape cancels; so would Return, the default being Cancel.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(confirmed.count(), 0);

    // The question names the size the row shows now.
    QTest::mouseClick(row->emptyButton(), Qt::LeftButton);
    box = row->confirmation();
    ASSERT_NE(box, nullptr);
    // The figures change while the sheet is open, and its text must now name 3.1 GB rather than
    // the 2.5 GB it opened with.
    row->setFigures(holding(3'100'000'000));
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("3.1\u00A0GB"))) << box->text().toStdString();

    // Confirmed: the row asks once.
    QAbstractButton* confirm = box->confirmButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Empty"));
    confirm->click();
    EXPECT_EQ(confirmed.count(), 1);

    // The fourth field set marks emptying under way: the subtitle changes, a spinner replaces the
    // figure and the Empty button is hidden.
    row->setFigures({3'100'000'000, true, false, true});
    EXPECT_EQ(row->subtitleText(), QString::fromUtf8("emptying the Trash…"));
    EXPECT_TRUE(row->spinner()->isVisible());
    EXPECT_FALSE(row->emptyButton()->isVisible());
    // Returning to an empty Trash must not send a second request, so the count stays at 1.
    row->setFigures(holding(0));
    EXPECT_EQ(row->subtitleText(), QStringLiteral("empty"));
    EXPECT_EQ(confirmed.count(), 1);
}

TEST(TrashBanner, AQuestionOpenWhenEmptyIsNoLongerOfferedIsWithdrawn) {
    Host host;
    auto* row = new TrashBanner(holding(900'000), true, &host.window);
    host.layout->addWidget(row);
    QSignalSpy confirmed(row, &TrashBanner::emptyConfirmed);
    host.window.show();
    QTest::mouseClick(row->emptyButton(), Qt::LeftButton);
    QPointer<ConfirmationSheet> box = row->confirmation();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());

    row->setFigures({900'000, true, false, true});  // emptied from elsewhere
    // Either outcome passes: the sheet may be deleted outright or only hidden.
    EXPECT_TRUE(box.isNull() || !box->isVisible());
    EXPECT_EQ(confirmed.count(), 0);
}

}  // namespace
}  // namespace tolm::ui
