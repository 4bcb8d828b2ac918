/*
 * Tests DuplicatesView on a real file tree. The fixture writes files under a fresh data home and
 * builds an AppModel whose removal goes through engine::removeItem behind a Gate, then shows the
 * view in a themed window. Tests press the scan button, read the cards and the header, answer the
 * confirmation sheet by mouse or keyboard, and check which files remain and which names reached
 * the Trash. Closing the gate holds a move on the removal thread so the busy state can be seen.
 * DuplicatesModelTestAccess sets groups, loading and message directly where a real scan is not
 * needed.
 */
#include "screens/manage/DuplicatesView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/removal/Trash.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/DuplicatesModel.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/RemovalRegister.h"
#include "screens/ContrastAudit.h"
#include "screens/manage/DuplicateGroupList.h"
#include "support/BackgroundIdle.h"
#include "support/BusyWords.h"
#include "support/Gate.h"
#include "support/ModelTestAccess.h"
#include "support/RecordingRevealer.h"
#include "support/RingProbe.h"
#include "support/Screenshot.h"
#include "support/TempHome.h"
#include "support/TrashContents.h"
#include "ui/FileReveal.h"
#include "ui/KeyboardFocus.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScaffold.h"

using tolm::model::DuplicatesModelTestAccess;

namespace tolm::screens {
namespace {

namespace fs = std::filesystem;

using test::RecordingRevealer;
using test::trashedNames;

// lstat reports the entry itself, so a symlink counts as existing even when its target is gone.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Above the screen's 2,000,000-byte floor.
constexpr std::size_t kCopySize = 2'100'000;

// Creates the parent folders first. trunc means rewriting a path replaces its whole content.
void writeFile(const std::string& path, std::size_t size, char fill) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, fill);
}

class DuplicatesViewTest : public model::test::FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        // Every test starts with the folder "files", which holds a, b, c and unique.
        makeApp("files");
    }

    // Three copies and one other file of the same size in a new folder, and
    // an application model surveying it (moves go into the test's Trash).
    void makeApp(const std::string& folder) {
        m_root = dataHome() + "/" + folder;
        // a, b and c have identical bytes. unique is the same size with other bytes, so only a, b
        // and c form a set.
        for (const char* name : {"a", "b", "c"}) writeFile(m_root + "/" + name, kCopySize, 'd');
        writeFile(m_root + "/unique", kCopySize, 'u');
        model::AppModel::Backend backend = model::test::inertBackend();
        // Each move waits on the gate and then does the real removal. The lambda holds its own
        // copy of the shared pointer, so the gate outlives any move still waiting.
        backend.remove = [gate = m_gate](const tolm::engine::ListedItem& listed, model::RemovalMode mode,
                                         const model::RemovalRules& rules) {
            gate->wait();
            return engine::removeItem(listed, mode, rules);
        };
        m_app = std::make_unique<model::AppModel>(backend);
        // Only this folder is scanned, which keeps other tests' folders out of the results.
        m_app->settings().setScanRoots({m_root});
    }

    // Makes a file immutable, so that moving it fails even for root; false
    // where the file system has no such flag.
    static bool setImmutable(const std::string& path, bool on) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        // The current flags are read first, so only the immutable bit changes. A failed read
        // leaves ok false and skips the write.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    void TearDown() override {
        // The gate is opened before the window and model go, so no move stays parked while they
        // are destroyed.
        m_gate->open();
        m_window.reset();
        m_app.reset();
        FreshDataHome::TearDown();
    }

    DuplicatesView& show(bool dark = true) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The view is a child of the window: resetting m_window deletes it, and m_view is not
        // valid again until the next show.
        m_view = new DuplicatesView(*m_app, m_revealer, m_window.get());
        layout->addWidget(m_view);
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_window->resize(900, 640);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_view;
    }

    // Presses the hero's scan button and waits for the result.
    void scanAndWait() {
        QTest::mouseClick(m_view->scaffold()->hero()->scanButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().duplicates()->loading(); }, 20000));
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    }

    std::string path(const char* name) const { return m_root + "/" + name; }
    // The path as its row shows it: the test's home folder written "~".
    QString shown(const char* name) const {
        const std::string home = tolm::test::tempHome();
        // Checks that the path lies inside the temp home, so the substring after it, such as
        // "/files/a", becomes "~/files/a".
        EXPECT_EQ(path(name).substr(0, home.size() + 1), home + "/");
        return QStringLiteral("~") + QString::fromStdString(path(name).substr(home.size()));
    }

    std::string m_root;
    // Holds each move on the removal's thread while closed.
    std::shared_ptr<tolm::test::Gate> m_gate = std::make_shared<tolm::test::Gate>(true);
    RecordingRevealer m_revealer;
    std::unique_ptr<model::AppModel> m_app;
    std::unique_ptr<QWidget> m_window;
    DuplicatesView* m_view = nullptr;
};

TEST_F(DuplicatesViewTest, IdleThenScanningAtOnceThenCards) {
    DuplicatesView& view = show();
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::idle);
    QTest::mouseClick(view.scaffold()->hero()->scanButton(), Qt::LeftButton);
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::scanning);
    // The phase goes from idle to scanning at the click, then to results once the scan is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.scaffold()->phase() == ui::ModulePhase::results; }, 20000));
    ASSERT_EQ(view.list()->cardCount(), 1);
    EXPECT_FALSE(view.showsEmptyState());
    // One set: 2 extra copies × 2.1 MB = 4.2 MB.
    EXPECT_EQ(view.headerSubtitle(), QStringLiteral("1 set \u00B7 4.2 MB recoverable"));
    const DuplicateGroupList::CardTexts card = view.list()->cardTexts(0);
    EXPECT_EQ(card.title, QStringLiteral("3 copies \u00B7 2.1 MB each"));
    EXPECT_EQ(card.saving, QStringLiteral("save 4.2 MB"));
    EXPECT_EQ(card.button, QStringLiteral("Keep first, trash rest"));
    EXPECT_EQ(card.tags, (QStringList{"keep", "dup", "dup"}));
    // Under the home folder: "~/…".
    EXPECT_EQ(card.paths, (QStringList{shown("a"), shown("b"), shown("c")}));
    EXPECT_TRUE(card.paths[0].startsWith(QStringLiteral("~/"))) << card.paths[0].toStdString();
    // The scan runs once per run of the application: no scan button any more.
    EXPECT_FALSE(view.scaffold()->hero()->isVisible());
}

// The question is answered or withdrawn: no sheet stays on screen.
bool sheetGone(DuplicatesView& view) { return view.confirmation() == nullptr || !view.confirmation()->isVisible(); }

// Clicks the card's "Keep first, trash rest" and answers the question.
void keepFirst(DuplicatesView& view, const tolm::model::DuplicatesModel& model, int card, bool confirm) {
    DuplicateGroupList* list = view.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->keepButtonRect(card).center());
    ASSERT_NE(view.confirmation(), nullptr);
    // The sheet appears asynchronously, so the test waits until it is visible before pressing a
    // button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmation()->isVisible(); }, 5000));
    QWidget* button = confirm ? static_cast<QWidget*>(view.confirmation()->confirmButton())
                              : static_cast<QWidget*>(view.confirmation()->cancelButton());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetGone(view); }, 5000));
    // The copies are checked and moved in the background.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    // moving() false shows the model has finished, so callers may check the files at once.
    ASSERT_FALSE(model.moving());
}

TEST_F(DuplicatesViewTest, KeepFirstTrashRestAsksThenMovesTheCopies) {
    DuplicatesView& view = show();
    scanAndWait();
    ASSERT_EQ(view.list()->cardCount(), 1);
    DuplicateGroupList* list = view.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->keepButtonRect(0).center());
    ASSERT_NE(view.confirmation(), nullptr);
    // The question lists the copies one per line, so lines are compared whole below.
    const QString question = view.confirmation()->text();
    EXPECT_TRUE(question.contains(QStringLiteral("Move 2 copies to the Trash?"))) << question.toStdString();
    // Each copy written as the rows write it, the home folder as "~".
    const QStringList lines = question.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(shown("b"))) << question.toStdString();
    EXPECT_TRUE(lines.contains(shown("c")));
    EXPECT_TRUE(lines.contains(shown("a")));  // as the copy kept
    EXPECT_FALSE(question.contains(QString::fromStdString(tolm::test::tempHome())));
    EXPECT_TRUE(exists(path("b")));  // nothing moves before the answer
    // Closing the sheet withdraws the question. Cancel withdraws it too, and only confirm moves
    // anything.
    view.confirmation()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetGone(view); }, 5000));

    keepFirst(view, *m_app->modules().duplicates(), 0, false);
    EXPECT_TRUE(exists(path("b")));
    EXPECT_TRUE(trashedNames().empty());
    EXPECT_EQ(view.list()->cardCount(), 1);

    keepFirst(view, *m_app->modules().duplicates(), 0, true);
    EXPECT_TRUE(exists(path("a")));
    EXPECT_FALSE(exists(path("b")));
    EXPECT_FALSE(exists(path("c")));
    // Only b and c reach the Trash; a stays as the first copy.
    EXPECT_EQ(trashedNames(), (std::vector<std::string>{"b", "c"}));
    // With both duplicates gone the set leaves, so the empty state shows and no message is raised.
    EXPECT_TRUE(view.showsEmptyState());
    EXPECT_FALSE(view.messageVisible());
}

// From the press until the outcome the set shows it is being moved and its
// button does nothing; the list and the header change only after.
TEST_F(DuplicatesViewTest, ASetBeingMovedShowsBusyUntilTheOutcome) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        m_window.reset();
        // Each theme gets its own folder, holding a, b, c plus the pair x1 and x2.
        makeApp(dark ? "busy-dark" : "busy-light");
        writeFile(path("x1"), 3'000'000, 'x');
        writeFile(path("x2"), 3'000'000, 'x');
        DuplicatesView& view = show(dark);
        scanAndWait();
        DuplicateGroupList* list = view.list();
        ASSERT_EQ(list->cardCount(), 2);
        const QString subtitle = view.headerSubtitle();
        // Closing the gate now holds the coming move on the removal thread, so the card's busy
        // state can be read.
        m_gate->close();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->keepButtonRect(0).center());
        ASSERT_NE(view.confirmation(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmation()->isVisible(); }, 5000));
        QTest::mouseClick(view.confirmation()->confirmButton(), Qt::LeftButton);
        // One waiter means the single move is parked at the gate.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate->waiting() == 1; }, 10'000));

        // Busy at once: the card says so, its button is off, nothing else changed yet.
        EXPECT_TRUE(list->cardTexts(0).busy);
        EXPECT_EQ(list->cardTexts(0).button, QStringLiteral("Moving\u2026"));
        EXPECT_FALSE(list->cardTexts(1).busy);
        EXPECT_EQ(list->cardTexts(0).title, QStringLiteral("3 copies \u00B7 2.1 MB each"));
        EXPECT_EQ(view.headerSubtitle(), subtitle);
        // A press on the busy card's button opens no sheet.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->keepButtonRect(0).center());
        EXPECT_TRUE(view.confirmation() == nullptr || !view.confirmation()->isVisible());
        {
            // The row's menu offers the same action, disabled while the set is busy.
            QMenu* menu = list->openRowMenu(0, list->viewport()->mapToGlobal(list->keepButtonRect(0).center()));
            ASSERT_NE(menu, nullptr);
            ASSERT_FALSE(menu->actions().isEmpty());
            EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Keep first, trash rest"));
            EXPECT_FALSE(menu->actions().front()->isEnabled());
            menu->close();
        }
        // From the keyboard: Tab passes over the busy card's button to its
        // first Show in Folder; the other card's button still takes Return.
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Tab);
        // Tab skips the disabled keep button and lands on the first reveal button.
        EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kKeepButton + 1);
        QTest::keyClick(list, Qt::Key_Backtab);
        EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);
        EXPECT_TRUE(view.confirmation() == nullptr || !view.confirmation()->isVisible());
        // The moves are still held: serve what is queued without waiting for them.
        ASSERT_TRUE(tolm::test::serveQueuedCallsNow());
        const QString name = QStringLiteral("duplicates-busy-") + (dark ? "dark" : "light");
        EXPECT_FALSE(tolm::test::saveScreenshot(m_window.get(), name).isEmpty());
        {
            // "Moving…" reads on its face; the spinner beside it is measured with it.
            const QPoint offset = list->viewport()->mapTo(m_window.get(), QPoint(0, 0));
            QRect face = list->keepButtonRect(0).translated(offset);
            // The left edge is moved to just left of centre, so the measured box holds the text
            // and not the spinner.
            face.setLeft(face.center().x() - 4);  // the text, right of the spinner
            // 4.5 is the contrast ratio the text must reach. An empty report means every check
            // passed.
            EXPECT_EQ(test::auditContrast(*m_window, name, {{QStringLiteral("Moving\u2026"), face, 4.5}}).toStdString(),
                      "");
        }
        // The move is still held, so b is still on disk.
        EXPECT_TRUE(exists(path("b")));

        // Opening the gate lets the move finish. Only the x pair is left: 1 extra copy × 3 MB = 3
        // MB.
        m_gate->open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().duplicates()->moving(); }, 10'000));
        ASSERT_EQ(list->cardCount(), 1);
        EXPECT_FALSE(list->cardTexts(0).busy);
        EXPECT_EQ(list->cardTexts(0).button, QStringLiteral("Keep first, trash rest"));
        EXPECT_EQ(view.headerSubtitle(), QStringLiteral("1 set \u00B7 3 MB recoverable"));
        EXPECT_FALSE(exists(path("b")));
        EXPECT_FALSE(exists(path("c")));
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        EXPECT_FALSE(
            tolm::test::saveScreenshot(m_window.get(), QStringLiteral("duplicates-after-") + (dark ? "dark" : "light"))
                .isEmpty());
    }
}

// A set a copy of which another removal holds is busy, and says how that
// copy goes: "Moving…" to the Trash, "Deleting…" for good.
TEST_F(DuplicatesViewTest, ASetAnotherRemovalHoldsSaysWhetherItIsMovedOrDeleted) {
    DuplicatesView& view = show();
    scanAndWait();
    DuplicateGroupList* list = view.list();
    ASSERT_EQ(list->cardCount(), 1);
    // The register is reached from outside the duplicates module, as another removal would be.
    model::RemovalRegister& removals = model::AppModelTestAccess::removals(*m_app);
    for (const tolm::test::BusyWords& c : tolm::test::kBusyWords) {
        SCOPED_TRACE(c.says);
        // A claim on c alone makes its whole set busy. The button's word follows the claim's mode,
        // and releasing the ticket clears it.
        const auto ticket = removals.claim({engine::ListedItem{path("c"), {}}}, c.mode).ticket;
        EXPECT_TRUE(list->cardTexts(0).busy);
        EXPECT_EQ(list->cardTexts(0).button, QString::fromUtf8(c.says));
        removals.release(ticket);
        EXPECT_FALSE(list->cardTexts(0).busy);
    }
}

TEST_F(DuplicatesViewTest, AKeptFileChangedAfterTheScanMovesNothingAndSaysSo) {
    DuplicatesView& view = show();
    scanAndWait();
    fs::remove(path("a"));
    // The kept file is now a new file with the same bytes. The move checks it and refuses the
    // whole set.
    writeFile(path("a"), kCopySize, 'd');  // same bytes, another file
    keepFirst(view, *m_app->modules().duplicates(), 0, true);
    EXPECT_TRUE(exists(path("b")));
    EXPECT_TRUE(exists(path("c")));
    EXPECT_TRUE(trashedNames().empty());
    EXPECT_EQ(view.list()->cardCount(), 1);
    EXPECT_TRUE(view.messageVisible());
    EXPECT_EQ(view.message(), QStringLiteral("Nothing was moved: \u201Ca\u201D changed since the scan."));
}

TEST_F(DuplicatesViewTest, ACopyThatFailsToMoveStaysListed) {
    // Set before the scan: the flag changes the file's change time, and a
    // copy changed since the scan would be skipped, not fail to move.
    if (!setImmutable(path("c"), true)) GTEST_SKIP() << "no immutable flag on this file system";
    DuplicatesView& view = show();
    scanAndWait();
    keepFirst(view, *m_app->modules().duplicates(), 0, true);
    // Cleared straight away, so later clean-up of the folder is not blocked.
    setImmutable(path("c"), false);
    EXPECT_FALSE(exists(path("b")));
    EXPECT_TRUE(exists(path("c")));
    ASSERT_EQ(view.list()->cardCount(), 1);
    // b moved and c stayed, so the set now lists a and c: 1 extra copy, 2.1 MB.
    EXPECT_EQ(view.list()->cardTexts(0).paths, (QStringList{shown("a"), shown("c")}));
    EXPECT_EQ(view.headerSubtitle(), QStringLiteral("1 set \u00B7 2.1 MB recoverable"));
    EXPECT_TRUE(view.messageVisible());
    // Only the start is checked, because the cause after the colon comes from the system.
    EXPECT_TRUE(view.message().startsWith("Couldn't move " + shown("c") + " to the Trash: "))
        << view.message().toStdString();
}

// The set's only other copy changed since the scan: it stays, the set of
// one leaves, and the refusal still shows on the page left behind.
TEST_F(DuplicatesViewTest, ARefusalAfterTheLastSetStillShows) {
    // Without c, the set is just a and b.
    fs::remove(path("c"));
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // b is rewritten with a's bytes on each pass, so every pass scans a fresh pair.
        writeFile(path("b"), kCopySize, 'd');
        // Clears the groups and message left by the previous pass before the new scan.
        DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(), {});
        DuplicatesModelTestAccess::setMessage(*m_app->modules().duplicates(), {});
        DuplicatesView& view = show(dark);
        m_app->modules().duplicates()->scan(m_app->settings().scanRoots());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().duplicates()->loading(); }, 20000));
        ASSERT_EQ(view.list()->cardCount(), 1);
        // b now differs from a at the same size. Its move is refused, the set of one leaves the
        // list, and b stays on disk.
        writeFile(path("b"), kCopySize, 'e');  // same size, other bytes
        keepFirst(view, *m_app->modules().duplicates(), 0, true);
        EXPECT_TRUE(exists(path("b")));
        EXPECT_TRUE(trashedNames().empty());
        EXPECT_TRUE(view.showsEmptyState());

        EXPECT_TRUE(view.messageVisible());
        EXPECT_EQ(view.message(), QStringLiteral("Skipped \u201Cb\u201D: it changed since the scan."));
        // On screen, whole, and clear of the empty state's texts.
        QLabel* messageLine = nullptr;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text() == view.message()) messageLine = label;
        }
        ASSERT_NE(messageLine, nullptr);
        // The label's rectangle in window coordinates, to compare with the window and with the
        // empty state's labels.
        const QRect shown(messageLine->mapTo(m_window.get(), QPoint(0, 0)), messageLine->size());
        EXPECT_TRUE(m_window->rect().contains(shown));
        // At least one text line tall, so the message is not squeezed out of sight.
        EXPECT_GE(messageLine->height(), messageLine->fontMetrics().height());
        for (QLabel* label : view.emptyState()->findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            const QRect other(label->mapTo(m_window.get(), QPoint(0, 0)), label->size());
            EXPECT_FALSE(shown.intersects(other)) << label->text().toStdString();
        }
        const QString name = QStringLiteral("duplicates-refused-last-") + (dark ? "dark" : "light");
        EXPECT_FALSE(tolm::test::saveScreenshot(m_window.get(), name).isEmpty());
        EXPECT_EQ(test::auditContrast(*m_window, name).toStdString(), "");
        m_window.reset();
    }
}

// Whether card `card` wears the keyboard's focus ring: a pixel in the
// palette's accent just inside the card's left edge, half-way down.
bool ringShown(DuplicateGroupList* list, int card) {
    return tolm::test::rowRingShown(list, card, ui::focusRingColor(ui::themeOf(list)));
}

// A user without a mouse: Tab into the sets, arrows between them, Tab to a
// set's buttons, Return and Space to press them, and the question answered
// from the keyboard too.
TEST_F(DuplicatesViewTest, TheSetsWorkFromTheKeyboard) {
    writeFile(path("x1"), 3'000'000, 'x');
    writeFile(path("x2"), 3'000'000, 'x');
    DuplicatesView& view = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    scanAndWait();
    DuplicateGroupList* list = view.list();
    ASSERT_EQ(list->cardCount(), 2);  // a, b, c first (more to save), then x1, x2

    // In the application the sidebar comes before the screen; here the
    // window itself hands the Tab on.
    if (QApplication::focusWidget() != nullptr) QApplication::focusWidget()->clearFocus();
    // Tab from the window itself must land on the list, on the first set.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(ringShown(list, 0));
    EXPECT_FALSE(ringShown(list, 1));

    // Up and Down move between the sets; the current one wears the ring.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_TRUE(ringShown(list, 1));
    EXPECT_FALSE(ringShown(list, 0));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(ringShown(list, 0));
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);

    // Tab walks the set's buttons, and stays in the list meanwhile.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kKeepButton);
    EXPECT_FALSE(tolm::test::saveScreenshot(m_window.get(), "duplicates-keyboard-keep-dark").isEmpty());
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kKeepButton + 1);
    // Return on the first reveal button shows x1. Space on the second shows x2.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kKeepButton + 2);
    // The theme changes partway through the walk, so the light screenshot shows the reveal
    // button's focus.
    ui::applyTheme(m_window.get(), ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(m_window.get(), "duplicates-keyboard-reveal-light").isEmpty());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(m_revealer.revealed, (std::vector<std::string>{path("x1"), path("x2")}));

    // Shift+Tab walks back to the set's "Keep first, trash rest"; Return asks.
    QTest::keyClick(list, Qt::Key_Backtab);
    QTest::keyClick(list, Qt::Key_Backtab);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kKeepButton);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_NE(view.confirmation(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmation()->isVisible(); }, 5000));
    // The set holds x1 and x2, so only one copy moves.
    EXPECT_TRUE(view.confirmation()->text().contains(QStringLiteral("Move 1 copy to the Trash?")));
    EXPECT_TRUE(view.confirmation()->text().contains(shown("x2")));
    QWidget* confirm = view.confirmation()->confirmButton();
    // The window manager's part: the sheet becomes the active window.
    view.confirmation()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == view.confirmation(); }, 5000));
    // Tabs around the sheet until confirm has focus, at most ten keys, without assuming the
    // sheet's tab order.
    for (int i = 0; i < 10 && QApplication::focusWidget() != confirm; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), confirm);
    QTest::keyClick(confirm, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().duplicates()->moving(); }, 10'000));
    // The list follows the model after the move ends, so the card count is awaited as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->cardCount() == 1; }, 5000));
    EXPECT_TRUE(exists(path("x1")));
    EXPECT_FALSE(exists(path("x2")));

    // Back in the list (the window manager hands the window back), on the
    // set that is left, ready for the next key.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_window.get(); }, 5000));
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);
    EXPECT_TRUE(ringShown(list, 0));
    // Past the last button Tab leaves the set's buttons behind.
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kKeepButton + 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(list->focusedButton(), DuplicateGroupList::kCardItself);
}

TEST_F(DuplicatesViewTest, ShowInFolderReachesTheRevealerWithThatPath) {
    DuplicatesView& view = show();
    scanAndWait();
    DuplicateGroupList* list = view.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->revealButtonRect(0, 1).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->revealButtonRect(0, 0).center());
    // The revealer records paths in click order, and revealing moves nothing.
    EXPECT_EQ(m_revealer.revealed, (std::vector<std::string>{path("b"), path("a")}));
    EXPECT_TRUE(exists(path("b")));
}

TEST_F(DuplicatesViewTest, ShowInFolderWithNoFileManagerSaysSoInTheMessageLine) {
    DuplicatesView& view = show();
    scanAndWait();
    EXPECT_FALSE(view.messageVisible());
    // With no file manager, the recording revealer reports failure for the next reveal.
    m_revealer.noFileManager = true;
    DuplicateGroupList* list = view.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->revealButtonRect(0, 1).center());
    // QTRY_VERIFY polls, since the message may arrive after the click returns.
    QTRY_VERIFY(view.messageVisible());
    EXPECT_EQ(view.message(), "Couldn't show " + shown("b") + " in its folder: no file manager answered.");
    EXPECT_TRUE(exists(path("b")));
}

TEST_F(DuplicatesViewTest, Screenshots) {
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        m_window.reset();
        makeApp("shots-" + palette.toStdString());
        // Two matching files in separate subfolders, so the shot's paths show folders.
        writeFile(path("Exports/render-final.mov"), 3'000'000, 'o');
        writeFile(path("Downloads/render-final (1).mov"), 3'000'000, 'o');
        DuplicatesView& view = show(dark);
        tolm::test::saveScreenshot(m_window.get(), QStringLiteral("duplicates-idle-") + palette);
        EXPECT_EQ(test::auditContrast(*m_window, QStringLiteral("duplicates-idle-") + palette).toStdString(), "");
        // Scanning: the face shown while the result has not arrived.
        DuplicatesModelTestAccess::setHasScanned(*m_app->modules().duplicates(), true);
        DuplicatesModelTestAccess::setLoading(*m_app->modules().duplicates(), true);
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        EXPECT_FALSE(
            tolm::test::saveScreenshot(m_window.get(), QStringLiteral("duplicates-scanning-") + palette).isEmpty());
        DuplicatesModelTestAccess::setLoading(*m_app->modules().duplicates(), false);
        m_app->modules().duplicates()->scan(m_app->settings().scanRoots());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().duplicates()->loading(); }, 20000));
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        // Two sets: a, b, c and the two renders.
        ASSERT_EQ(view.list()->cardCount(), 2);
        tolm::test::saveScreenshot(m_window.get(), QStringLiteral("duplicates-groups-") + palette);
        {
            // The cards are painted: their button and tags are measured where they lie.
            DuplicateGroupList& list = *view.list();
            const QPoint offset = list.viewport()->mapTo(m_window.get(), QPoint(0, 0));
            std::vector<test::ContrastCheck> painted;
            for (int card = 0; card < list.cardCount(); ++card) {
                // Each keep button and each tag must reach 4.5. The first row's tag says keep and
                // the others say dup.
                painted.push_back(
                    {QStringLiteral("Keep first, trash rest"), list.keepButtonRect(card).translated(offset), 4.5});
                for (int row = 0; row < static_cast<int>(list.groups()[card].copies.size()); ++row) {
                    painted.push_back({row == 0 ? QStringLiteral("keep tag") : QStringLiteral("dup tag"),
                                       list.tagRect(card, row).translated(offset), 4.5});
                }
            }
            EXPECT_EQ(
                test::auditContrast(*m_window, QStringLiteral("duplicates-groups-") + palette, painted).toStdString(),
                "");
        }
        // The question over the screen: the window with the sheet drawn where it stands.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.list()->keepButtonRect(0).center());
        ASSERT_NE(view.confirmation(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmation()->isVisible(); }, 5000));
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        {
            // The sheet is its own window, so its grab is painted onto the window's grab at the
            // sheet's position.
            QPixmap shot = m_window->grab();
            QPainter painter(&shot);
            QWidget* sheet = view.confirmation();
            painter.drawPixmap(m_window->mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0))), sheet->grab());
            painter.end();
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            ASSERT_TRUE(shot.save(folder + QStringLiteral("/duplicates-confirm-") + palette + QStringLiteral(".png")));
        }
        view.confirmation()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheetGone(view); }, 5000));
        // Locking b, where the file system allows it, makes its move fail so the message face
        // shows. The lock is lifted straight after.
        const bool locked = setImmutable(path("b"), true);
        keepFirst(view, *m_app->modules().duplicates(), 0, true);
        if (locked) setImmutable(path("b"), false);
        EXPECT_FALSE(
            tolm::test::saveScreenshot(m_window.get(), QStringLiteral("duplicates-message-") + palette).isEmpty());
        // With no groups, the empty-state face shows.
        DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(), {});
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        EXPECT_FALSE(
            tolm::test::saveScreenshot(m_window.get(), QStringLiteral("duplicates-empty-") + palette).isEmpty());
    }
}

TEST_F(DuplicatesViewTest, NothingFoundShowsTheEmptyState) {
    // Only a and unique remain. They match in size but not in bytes, so no set forms.
    fs::remove(path("b"));
    fs::remove(path("c"));
    DuplicatesView& view = show();
    scanAndWait();
    EXPECT_EQ(view.scaffold()->phase(), ui::ModulePhase::results);
    EXPECT_TRUE(view.showsEmptyState());
    EXPECT_EQ(view.emptyState()->title(), QStringLiteral("No duplicates"));
    EXPECT_EQ(view.emptyState()->description(), QStringLiteral("No byte-identical files over 2 MB turned up."));
}

TEST_F(DuplicatesViewTest, HeaderCountsFollowTheSets) {
    DuplicatesView& view = show();
    // Copies under /x need not exist on disk, because the groups are set directly.
    auto group = [](const std::string& name, qint64 size, int copies) {
        model::DuplicateGroup g;
        g.hash = name;
        g.size = size;
        for (int i = 0; i < copies; ++i) g.copies.push_back({"/x/" + name + std::to_string(i), {}, {}});
        return g;
    };
    DuplicatesModelTestAccess::setHasScanned(*m_app->modules().duplicates(), true);
    DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(),
                                         {group("ten", 10'000'000, 2), group("five", 5'000'000, 3)});
    // 10 MB × 1 + 5 MB × 2 = 20 MB.
    EXPECT_EQ(view.headerSubtitle(), QStringLiteral("2 sets \u00B7 20 MB recoverable"));
    DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(), {group("ten", 10'000'000, 2)});
    EXPECT_EQ(view.headerSubtitle(), QStringLiteral("1 set \u00B7 10 MB recoverable"));
}

// Copies on a volume that lets files share blocks (XFS makes cp's copies
// reflinks) may give back less than their size, maybe nothing: the saving,
// the header's figure and the question before the move say "up to" there,
// and only there.
TEST_F(DuplicatesViewTest, WhereCopiesMayShareBlocksTheSavingIsUpTo) {
    auto group = [](const std::string& name, qint64 size, bool shared) {
        model::DuplicateGroup g;
        g.hash = name;
        g.size = size;
        for (int i = 0; i < 3; ++i) {
            engine::DuplicateCopy copy{"/x/" + name + std::to_string(i), {}, {}};
            copy.mayShareBlocks = shared;
            g.copies.push_back(copy);
        }
        return g;
    };
    // 40 MB × 2 = 80 MB and 5 MB × 2 = 10 MB, 90 MB in all. When one set's copies may share
    // blocks, that card and the header's total say "up to", and the other card does not.
    const struct {
        const char* what;
        std::vector<model::DuplicateGroup> groups;
        QStringList savings;
        QString header;
        QString question;  // the first card's summary line
    } cases[] = {
        {"neither shares",
         {group("xfs", 40'000'000, false), group("ext4", 5'000'000, false)},
         {"save 80 MB", "save 10 MB"},
         QStringLiteral("2 sets \u00B7 90 MB recoverable"),
         QStringLiteral("2 copies \u00B7 80 MB")},
        {"one shares",
         {group("xfs", 40'000'000, true), group("ext4", 5'000'000, false)},
         {"save up to 80 MB", "save 10 MB"},
         QStringLiteral("2 sets \u00B7 up to 90 MB recoverable"),
         QStringLiteral("2 copies \u00B7 up to 80 MB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool dark : {true, false}) {
            DuplicatesView& view = show(dark);
            DuplicatesModelTestAccess::setHasScanned(*m_app->modules().duplicates(), true);
            DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(), c.groups);
            ASSERT_EQ(view.list()->cardCount(), 2);
            EXPECT_EQ((QStringList{view.list()->cardTexts(0).saving, view.list()->cardTexts(1).saving}), c.savings);
            EXPECT_EQ(view.headerSubtitle(), c.header);
            // The case name and theme go into the file name, with spaces turned into dashes.
            const QString name =
                QStringLiteral("duplicates-saving-%1-%2").arg(c.what, dark ? "dark" : "light").replace(' ', '-');
            EXPECT_FALSE(tolm::test::saveScreenshot(m_window.get(), name).isEmpty());
            DuplicateGroupList* list = view.list();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->keepButtonRect(0).center());
            ASSERT_NE(view.confirmation(), nullptr);
            // The question's summary line for the first card carries "up to" only when its copies
            // may share blocks.
            EXPECT_TRUE(view.confirmation()->text().split(QLatin1Char('\n')).contains(c.question))
                << view.confirmation()->text().toStdString();
            view.confirmation()->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return sheetGone(view); }, 5000));
        }
    }
}

TEST_F(DuplicatesViewTest, ThousandsOfSetsScroll) {
    DuplicatesView& view = show();
    std::vector<model::DuplicateGroup> groups;
    for (int i = 0; i < 5000; ++i) {
        model::DuplicateGroup g;
        g.hash = std::to_string(i);
        g.size = 3'000'000;
        // Sets have 2 to 4 copies each.
        for (int c = 0; c < 2 + i % 3; ++c)
            g.copies.push_back({"/x/" + std::to_string(i) + "/" + std::to_string(c), {}, {}});
        groups.push_back(std::move(g));
    }
    DuplicatesModelTestAccess::setHasScanned(*m_app->modules().duplicates(), true);
    DuplicatesModelTestAccess::setGroups(*m_app->modules().duplicates(), std::move(groups));
    EXPECT_EQ(view.list()->cardCount(), 5000);
    view.list()->verticalScrollBar()->setValue(view.list()->verticalScrollBar()->maximum());
    // Scrolled to the maximum, some card still sits at the top of the viewport.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->indexAt(QPoint(10, 10)).isValid(); }, 5000));
}

}  // namespace
}  // namespace tolm::screens
