/*
 * Drives AppsView, the whole apps screen, on a FakeCatalogue backend. Its scan and leftover
 * measuring block at test-controlled gates, and its moves go to a recording Trash that can hold,
 * refuse or answer calls one at a time. The fixture builds a window around a view over a fresh
 * AppsModel for each test. Opening a gate lets the matching background job finish, and the tests
 * then poll with qWaitFor for the scaffold phase, data totals or sheet state to change. Together
 * the tests follow the hero, scan, sort, sheet, key cancel, refused move, busy rows and empty
 * folder, and a last test saves screenshots from the system backend on a fixture home.
 */
#include "screens/manage/AppsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/removal/Trash.h"
#include "model/AppsModel.h"
#include "model/RecordingTrash.h"
#include "screens/manage/AppsContent.h"
#include "screens/manage/AppsList.h"
#include "screens/manage/UninstallSheet.h"
#include "support/AppsFixture.h"
#include "support/BackgroundIdle.h"
#include "support/BusyWords.h"
#include "support/FakeAppsCatalogue.h"
#include "support/Screenshot.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/ModuleScanningFace.h"
#include "ui/widgets/SegmentedControl.h"

namespace tolm::screens {
namespace {

// Upper bound in milliseconds given to every qWaitFor poll on background work.
constexpr int kWait = 20'000;
using Entry = model::AppsModel::AppEntry;
using test::appEntry;

// Three applications; the scan and the leftover measuring wait at their
// gates; moves go to the recording Trash.
struct FakeCatalogue : test::FakeAppsCatalogue {
    // Holds the application scan until opened, so the scanning phase can be observed before any
    // rows exist.
    test::Gate scan;
    // Holds the leftover measuring behind the uninstall sheet, so its "measuring…" state and
    // disabled move button can be observed.
    test::Gate leftover;

    FakeCatalogue() {
        listed = {
            appEntry("/home/u/Applications/Editor", "Editor", 900'000, "org.example.Editor"),
            appEntry("/home/u/Applications/Obsidian-1.5.3.AppImage", "Obsidian", 300'000, "md.obsidian.Obsidian"),
            appEntry("/home/u/Applications/krita-5.2.2.appimage", "krita", 100'000),
        };
        places.home = "/home/u";
        places.applications = "/home/u/Applications";
        // krita gets 5,000,000 bytes of data and every other app 1,000. Once footprints arrive,
        // krita's total of 5.1 MB puts it first under the footprint sort.
        footprint = [](const Entry& app) { return app.name == "krita" ? qint64(5'000'000) : qint64(1'000); };
        // One leftover of 40,000 bytes under ~/.config, named after the app. With Obsidian's
        // 300,000 bytes, this gives the sheet's 340 KB.
        leftovers = [](const Entry& app) {
            return std::vector<model::AppLeftover>{{"/home/u/.config/" + app.name, 40'000, {}, {}}};
        };
        scanGate = &scan;
        leftoverGate = &leftover;
    }
};

// Counts only labels visible within the window, so text on a hidden face or page does not produce
// a false match.
QStringList labelTexts(const QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window())) out << label->text();
    }
    return out;
}

QStringList rowNames(const AppsList* list) {
    QStringList out;
    for (int row = 0; row < list->rowCount(); ++row) out << list->rowTexts(row).name;
    return out;
}

// Clicks the centre of the row's uninstall capsule, in the viewport's coordinates, which are the
// coordinates the list's item rectangles use.
void clickUninstall(AppsList* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->uninstallButtonRect(row).center());
}

class AppsViewTest : public ::testing::Test {
protected:
    // The zero-margin layout gives the view the whole window. The window must be exposed before
    // any test clicks into it.
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_model = std::make_unique<model::AppsModel>(m_fake.backend());
        m_view = new AppsView(*m_model, m_window.get());
        layout->addWidget(m_view);
        m_window->resize(900, 640);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override {
        // Jobs still waiting must finish before the model goes.
        m_fake.scan.open();
        m_fake.leftover.open();
        // The window owns the view, and the view refers to the model, so the window goes first.
        m_window.reset();
        m_model.reset();
    }

    // Declared first, so it is destroyed last: the model and window built from its backend and
    // gates go before it.
    FakeCatalogue m_fake;
    std::unique_ptr<model::AppsModel> m_model;
    std::unique_ptr<QWidget> m_window;
    AppsView* m_view = nullptr;
};

TEST_F(AppsViewTest, FromTheIdleHeroToARemovedRow) {
    // Idle: the hero offers the scan.
    EXPECT_EQ(m_view->scaffold()->phase(), ui::ModulePhase::idle);
    ui::HeroScanButton* scan = m_view->scaffold()->hero()->scanButton();
    EXPECT_EQ(scan->text(), QStringLiteral("Scan applications"));

    // Reading: the folder as the user knows it.
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_EQ(m_view->scaffold()->phase(), ui::ModulePhase::scanning);
    // The applications folder "/home/u/Applications" under home "/home/u" is written
    // "~/Applications".
    EXPECT_TRUE(labelTexts(m_view->scaffold()->scanningFace()).contains(QString::fromUtf8("Reading ~/Applications…")));
    EXPECT_EQ(m_view->scaffold()->scanningFace()->shownDetail(), QString::fromUtf8("working…"));

    // Rows, largest first; identifiers (or paths) until the data is in.
    m_fake.scan.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->scaffold()->phase() == ui::ModulePhase::results; }, kWait));
    AppsContent* content = m_view->content();
    AppsList* list = content->list();
    // The data totals are still 0, so each total equals the bundle size and the order is 900,000,
    // 300,000, 100,000.
    EXPECT_EQ(rowNames(list), (QStringList{"Editor", "Obsidian", "krita"}));
    EXPECT_EQ(content->headerSubtitle(), QStringLiteral("3 apps · footprint includes caches, support & containers"));
    // Waits for a nonzero data total on the first stored entry, taken as the sign that footprints
    // have arrived and the sort has been redone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->apps()[0].dataTotal > 0; }, kWait));
    // By total footprint krita (5.1 MB) leads; the detail line now shows both parts.
    EXPECT_EQ(rowNames(list), (QStringList{"krita", "Editor", "Obsidian"}));
    EXPECT_EQ(list->rowTexts(0).detail, QString::fromUtf8("app 100 KB · data 5 MB"));
    EXPECT_EQ(list->rowTexts(0).total, QStringLiteral("5.1 MB"));

    // The sort picker: by app size, the total column unchanged.
    ui::SegmentedControl* picker = content->sortPicker();
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(1).center());
    EXPECT_EQ(m_model->sort(), model::AppsModel::Sort::bundle);
    EXPECT_EQ(rowNames(list), (QStringList{"Editor", "Obsidian", "krita"}));
    EXPECT_EQ(list->rowTexts(2).total, QStringLiteral("5.1 MB"));

    // Uninstall opens the sheet, which measures off the main thread.
    clickUninstall(list, 1);
    UninstallSheet* sheet = m_view->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->title(), QStringLiteral("Uninstall Obsidian"));
    // The leftover gate is still shut, so the sheet shows "measuring…", keeps Move disabled and
    // lists only the application itself.
    EXPECT_EQ(sheet->summary(), QString::fromUtf8("measuring…"));
    EXPECT_FALSE(sheet->moveButton()->isEnabled());
    EXPECT_EQ(sheet->rows(), (QStringList{QString::fromUtf8("Obsidian-1.5.3.AppImage · 300 KB")}));

    m_fake.leftover.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->measuring(); }, kWait));
    // 300,000 for the app plus 40,000 for the leftover gives 340 KB. The leftover path is written
    // with "~" like the rows.
    EXPECT_EQ(sheet->summary(), QString::fromUtf8("Moves the app and 1 leftover item to Trash — 340 KB."));
    EXPECT_EQ(sheet->rows(), (QStringList{QString::fromUtf8("Obsidian-1.5.3.AppImage · 300 KB"),
                                          QString::fromUtf8("~/.config/Obsidian · 40 KB")}));
    EXPECT_TRUE(sheet->moveButton()->isEnabled());
    EXPECT_EQ(sheet->moveButton()->text(), QStringLiteral("Move 340 KB to Trash"));

    // Move: the application, then its leftover; the row goes, the sheet closes.
    QTest::mouseClick(sheet->moveButton(), Qt::LeftButton);
    // The application is moved first, then its leftover.
    EXPECT_EQ(m_fake.trash.moved,
              (std::vector<std::string>{"/home/u/Applications/Obsidian-1.5.3.AppImage", "/home/u/.config/Obsidian"}));
    EXPECT_EQ(rowNames(list), (QStringList{"Editor", "krita"}));
    EXPECT_EQ(content->headerSubtitle(), QStringLiteral("2 apps · footprint includes caches, support & containers"));
    EXPECT_FALSE(content->messageVisible());
    // The sheet is gone only after the event loop runs, so the test polls for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, kWait));
}

TEST_F(AppsViewTest, EscapeAndReturnCloseTheSheetAndMoveNothing) {
    // Both gates are opened before the scan, so results and every later measuring complete without
    // further steps.
    m_fake.scan.open();
    m_fake.leftover.open();
    m_model->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->scaffold()->phase() == ui::ModulePhase::results; }, kWait));
    // Return takes the default button, which is Cancel: it never removes.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // Each round opens a fresh sheet on row 0 and waits for measuring to end, the state in
        // which Move is enabled, before sending the key.
        clickUninstall(m_view->content()->list(), 0);
        UninstallSheet* sheet = m_view->sheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->measuring(); }, kWait));
        QTest::keyClick(sheet, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, kWait));
        // No trash call may follow either key, and all three rows stay.
        EXPECT_TRUE(m_fake.trash.calls.empty());
        EXPECT_EQ(m_view->content()->list()->rowCount(), 3);
    }
}

TEST_F(AppsViewTest, AFailedMoveKeepsTheRowAndShowsWhy) {
    m_fake.scan.open();
    m_fake.leftover.open();
    m_model->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->scaffold()->phase() == ui::ModulePhase::results; }, kWait));
    clickUninstall(m_view->content()->list(), 0);
    UninstallSheet* sheet = m_view->sheet();
    ASSERT_NE(sheet, nullptr);
    // The path is read from the sheet because the footprint sort decides which app is row 0.
    const QString path = QString::fromStdString(sheet->app().path);
    // The refusal is registered after the sheet opens but before Move is pressed, so only this
    // app's move fails.
    m_fake.trash.refuse[sheet->app().path] =
        QStringLiteral("Couldn't move %1 to the Trash: Permission denied").arg(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->measuring(); }, kWait));
    QTest::mouseClick(sheet->moveButton(), Qt::LeftButton);
    EXPECT_TRUE(m_fake.trash.moved.empty());
    // After the refusal the row is neither busy nor removed.
    EXPECT_FALSE(m_view->content()->list()->rowBusy(0));
    EXPECT_EQ(m_view->content()->list()->rowCount(), 3);
    EXPECT_TRUE(m_view->content()->messageVisible());
    // The home folder written "~", as the rows write it.
    ASSERT_TRUE(path.startsWith("/home/u/"));
    // mid(7) drops the seven characters of "/home/u" but keeps the following slash, so "~" plus
    // the rest reads "~/Applications/…".
    EXPECT_EQ(m_view->content()->message(),
              QStringLiteral("Couldn't move ~%1 to the Trash: Permission denied").arg(path.mid(7)));
}

// The moves run in the background: the sheet closes at once and the row
// shows "Moving…", dimmed, while neither its capsule nor its menu asks for an
// uninstall; the other rows stay as they were. The row goes once the
// application and then its leftover have moved.
TEST_F(AppsViewTest, AnUninstallShowsItsRowBusyUntilTheMovesAreDone) {
    m_fake.scan.open();
    m_fake.leftover.open();
    // hold keeps each trash call pending until answerNext, so the busy row can be inspected
    // between the application's move and the leftover's.
    m_fake.trash.hold = true;
    m_model->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->scaffold()->phase() == ui::ModulePhase::results; }, kWait));
    // The footprints must be in, so the order is krita, Editor, Obsidian and row 1 is Editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->apps()[0].dataTotal > 0; }, kWait));
    AppsContent* content = m_view->content();
    AppsList* list = content->list();
    ASSERT_EQ(rowNames(list), (QStringList{"krita", "Editor", "Obsidian"}));

    clickUninstall(list, 1);
    UninstallSheet* sheet = m_view->sheet();
    ASSERT_NE(sheet, nullptr);
    // A copy, kept because the sheet is destroyed after the move.
    const Entry editor = sheet->app();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->measuring(); }, kWait));
    QTest::mouseClick(sheet->moveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->sheet() == nullptr; }, kWait));

    // Busy: the application alone was handed over, as it was listed.
    ASSERT_EQ(m_fake.trash.calls.size(), 1u);
    // The first call carries only the application, in its listed form. The leftover is handed over
    // only after this call is answered.
    EXPECT_EQ(m_fake.trash.calls[0].items, (std::vector<engine::ListedItem>{editor.listed()}));
    EXPECT_EQ(rowNames(list), (QStringList{"krita", "Editor", "Obsidian"}));
    EXPECT_TRUE(list->rowBusy(1));
    EXPECT_EQ(list->rowTexts(1).action, QString::fromUtf8("Moving…"));
    EXPECT_FALSE(list->rowBusy(0));
    EXPECT_EQ(list->rowTexts(0).action, QStringLiteral("Uninstall"));
    EXPECT_EQ(content->headerSubtitle(), QStringLiteral("3 apps · footprint includes caches, support & containers"));
    // A busy row's capsule opens no sheet, and confirmUninstall on the same entry also returns
    // nullptr.
    clickUninstall(list, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view->sheet(), nullptr);
    EXPECT_EQ(m_view->confirmUninstall(editor), nullptr);
    // The row menu holds a single action, disabled while the row is busy.
    QMenu* menu = list->openRowMenu(1, list->viewport()->mapToGlobal(list->uninstallButtonRect(1).center()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    menu->close();
    // Saves the busy state in both palettes. A non-empty result is taken as a written file.
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        EXPECT_FALSE(
            test::saveScreenshot(m_window.get(), QStringLiteral("apps-uninstalling-") + (dark ? "dark" : "light"))
                .isEmpty());
    }

    // The application moved; its leftover goes next, the row still busy.
    ASSERT_TRUE(m_fake.trash.answerNext());
    ASSERT_EQ(m_fake.trash.calls.size(), 2u);
    EXPECT_EQ(m_fake.trash.askedPaths(),
              (std::vector<std::string>{"/home/u/Applications/Editor", "/home/u/.config/Editor"}));
    EXPECT_TRUE(list->rowBusy(1));
    EXPECT_EQ(list->rowCount(), 3);

    // Answering the leftover completes the uninstall. The row goes, no busy flag remains and the
    // header counts 2.
    ASSERT_TRUE(m_fake.trash.answerNext());
    EXPECT_EQ(rowNames(list), (QStringList{"krita", "Obsidian"}));
    EXPECT_FALSE(list->rowBusy(0));
    EXPECT_FALSE(list->rowBusy(1));
    EXPECT_EQ(content->headerSubtitle(), QStringLiteral("2 apps · footprint includes caches, support & containers"));
    EXPECT_FALSE(content->messageVisible());
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        EXPECT_FALSE(
            test::saveScreenshot(m_window.get(), QStringLiteral("apps-uninstalled-") + (dark ? "dark" : "light"))
                .isEmpty());
    }
}

// An application another screen's removal holds shows its row busy and
// says how it goes: "Moving…" to the Trash, "Deleting…" for good.
TEST_F(AppsViewTest, ARowAnotherRemovalHoldsSaysWhetherItIsMovedOrDeleted) {
    m_fake.scan.open();
    m_fake.leftover.open();
    m_model->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->scaffold()->phase() == ui::ModulePhase::results; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->apps()[0].dataTotal > 0; }, kWait));
    AppsList* list = m_view->content()->list();
    ASSERT_EQ(rowNames(list), (QStringList{"krita", "Editor", "Obsidian"}));
    const std::string editor = list->apps()[1].path;
    // Each kBusyWords entry pairs a removal mode with the action word the row must show for it.
    for (const test::BusyWords& c : test::kBusyWords) {
        SCOPED_TRACE(c.says);
        // Claims the Editor path on the shared removals registry, as another screen would. The
        // list shows it busy without any call through this screen, and releasing the ticket clears
        // it.
        const auto ticket = m_fake.trash.removals.claim({engine::ListedItem{editor, {}}}, c.mode).ticket;
        EXPECT_TRUE(list->rowBusy(1));
        EXPECT_EQ(list->rowTexts(1).action, QString::fromUtf8(c.says));
        EXPECT_EQ(list->rowTexts(0).action, QStringLiteral("Uninstall"));
        m_fake.trash.removals.release(ticket);
        EXPECT_FALSE(list->rowBusy(1));
    }
}

TEST_F(AppsViewTest, AnEmptyFolderShowsNoAppsFoundWithoutAScanButton) {
    // Emptied before the scan, so the results phase is reached with no rows.
    m_fake.listed.clear();
    m_fake.scan.open();
    QTest::mouseClick(m_view->scaffold()->hero()->scanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->scaffold()->phase() == ui::ModulePhase::results; }, kWait));
    EXPECT_TRUE(m_view->content()->showsEmptyState());
    EXPECT_EQ(m_view->content()->emptyState()->title(), QStringLiteral("No apps found"));
    EXPECT_FALSE(m_view->scaffold()->hero()->isVisible());
}

// The list and the sheet on a fixture home with three applications, both
// palettes, into <test binary's folder>/screenshots.
TEST(AppsViewScreenshots, ListAndSheetOnAFixtureHome) {
    // A fixture home with three applications on disk, read by the real system backend.
    test::AppsFixture home;
    home.fill();
    // The app folder's own picture, named by its desktop entry's Icon=.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x3E, 0x9B, 0xFF));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(20, 18, 26, 6));
        p.drawRect(QRectF(20, 30, 20, 6));
        p.drawRect(QRectF(20, 42, 26, 6));
    }
    // Saved under the fixture's Editor folder, so the row has an icon file to load.
    ASSERT_TRUE(picture.save(QString::fromStdString(home.home("Applications/Editor/editor.png"))));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    model::test::RecordingTrash trash;
    trash.hold = true;  // nothing moves in a screenshot
    // The real scan and measuring run here. Only the trash and removals come from the recording
    // Trash, and places point at the fixture home.
    model::AppsModel::Backend backend = model::AppsModel::Backend::system({}, trash.trash());
    backend.removals = &trash.removals;
    backend.places = [&] { return home.places(); };
    model::AppsModel apps(backend);
    apps.scan();
    // The first wait ends the scan. The second waits for data totals, so the screenshot shows
    // final sizes and order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !apps.loading(); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !apps.apps().empty() && apps.apps()[0].dataTotal > 0; }, kWait));
    // Each palette builds its own window and view over the same scanned model, with the theme
    // applied before the first show.
    for (const bool dark : {true, false}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new AppsView(apps, &window);
        layout->addWidget(view);
        ui::applyTheme(&window, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        window.resize(900, 560);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Pending background work must finish before grabbing, so the picture is complete.
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QString list = folder + QStringLiteral("/apps-list-%1.png").arg(palette);
        ASSERT_TRUE(window.grab().save(list));
        std::printf("screenshot: %s\n", qPrintable(list));

        // Opens the sheet directly for the first sorted app, without a click, then waits for
        // measuring and exposure.
        UninstallSheet* sheet = view->confirmUninstall(apps.sortedApps()[0]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->measuring(); }, kWait));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        const QString sheetFile = folder + QStringLiteral("/apps-sheet-%1.png").arg(palette);
        ASSERT_TRUE(sheet->grab().save(sheetFile));
        std::printf("screenshot: %s\n", qPrintable(sheetFile));
        // Rejecting closes the sheet, so the next palette starts without one.
        sheet->reject();
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    }
}

}  // namespace
}  // namespace tolm::screens
