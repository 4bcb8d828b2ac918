/*
 * Drives the Settings form and the folder chooser as a user would. The SettingsJourney fixture
 * builds a form over a real AppModel whose one scan root is a temporary home folder. Its chooser
 * is a lambda that pops answers from a queue and counts its calls. Each test pushes answers,
 * clicks Add, then reads the model's roots, its scan phase and the form's note, and teardown waits
 * for any survey a click started. The FolderChooser tests instead run the real dialog, inspect it
 * from a polling timer and dismiss it.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/FolderChooser.h"
#include "app/SettingsView.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "support/Screenshot.h"
#include "support/TempTree.h"
#include "support/TestMount.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/ToggleSwitch.h"

using tolm::app::SettingsView;
using tolm::model::AppModel;
using tolm::model::AppSettings;

namespace {

// A form over a model whose surveys walk small temporary folders. The folder
// chooser answers from a queue, so no dialog ever opens.
class SettingsJourney : public ::testing::Test {
protected:
    // "home" holds a Music folder so that a folder inside a root can be chosen. "data" sits beside
    // home and overlaps nothing. Only home starts as a scan root.
    void SetUp() override {
        tree.dir("home/Music");
        tree.dir("data");
        app.settings().setScanRoots({tree.path("home")});
        // Both the window and the form get the Settings window's 460 x 360, so what the
        // screenshots show matches that frame.
        window.resize(460, 360);
        tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::dark());
        // The form is a child of window, so the window's destruction deletes it; view is only a
        // borrowed pointer.
        view = new SettingsView(
            app,
            [this](QWidget*) -> std::optional<std::string> {
                ++chooserCalls;
                // An empty queue answers as a cancelled dialog would, which
                // CancellingTheChooserChangesNothing relies on.
                if (answers.empty()) return std::nullopt;
                // Each answer is used once, in the order the test pushed it.
                std::optional<std::string> answer = answers.front();
                answers.pop_front();
                return answer;
            },
            &window);
        view->setGeometry(0, 0, 460, 360);
        window.show();
    }
    // A click that starts a survey leaves it walking the temporary tree. Waiting up to 20 s for
    // the phase to leave scanning lets the model and the tree be torn down with no walk under way.
    void TearDown() override { waitForSurvey(); }

    void waitForSurvey() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return app.scanPhase() != AppModel::ScanPhase::scanning; }, 20000));
    }
    void clickAdd() { QTest::mouseClick(view->addButton(), Qt::LeftButton); }

    // Declared first, the tree is destroyed last, after the model and the window that read it.
    tolm::test::TempTree tree;
    AppModel app;
    QWidget window;
    SettingsView* view = nullptr;
    std::deque<std::optional<std::string>> answers;
    // Counts every call of the chooser, including ones that find no answer queued.
    int chooserCalls = 0;
};

// Runs the folder chooser over parent and hands its dialog, once it shows, to
// look() before dismissing it; what the chooser then returns. Gives up
// polling rather than hang when no dialog comes.
std::optional<std::string> chooseAndLook(QWidget* parent, const std::function<void(QFileDialog*)>& look) {
    // chooseFolderWithDialog blocks in the dialog's own event loop, so the look has to come from a
    // timer started before the call. The timer polls every 20 ms for the active modal widget.
    QTimer poll;
    poll.setInterval(20);
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // After 500 empty polls (about 10 s), the timer stops; with no dialog left to reject,
            // the call below then depends on the dialog closing some other way.
            if (++tries > 500) poll.stop();
            return;
        }
        poll.stop();
        look(dialog);
        // Rejecting is the same as Cancel, so a chooser that returns std::nullopt on rejection
        // returns it here; the tests below expect exactly that.
        dialog->reject();
    });
    poll.start();
    return tolm::app::chooseFolderWithDialog(parent);
}

}  // namespace

// Zero reads "all" rather than "0 days", and exactly one day takes the singular.
TEST(SettingsText, AgeFilterLabel) {
    EXPECT_EQ(tolm::app::ageFilterLabel(0), "Age filter default: all");
    EXPECT_EQ(tolm::app::ageFilterLabel(1), "Age filter default: 1 day");
    EXPECT_EQ(tolm::app::ageFilterLabel(14), "Age filter default: 14 days");
    EXPECT_EQ(tolm::app::ageFilterLabel(365), "Age filter default: 365 days");
}

// The chosen folder is appended after the existing root, and taking it starts a survey at once.
// The form lists both roots with a remove button each and shows no note.
TEST_F(SettingsJourney, AddingAFolderAppendsItAndStartsASurvey) {
    answers.push_back(tree.path("data"));
    clickAdd();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(app.settings().scanRoots(), (std::vector<std::string>{tree.path("home"), tree.path("data")}));
    EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::scanning);
    EXPECT_EQ(view->shownRoots(),
              QStringList({QString::fromStdString(tree.path("home")), QString::fromStdString(tree.path("data"))}));
    EXPECT_EQ(view->removeButtonCount(), 2);
    EXPECT_FALSE(view->noteShown());
}

// No answer queued: the chooser is asked once, and the roots and the idle phase stay as they were.
TEST_F(SettingsJourney, CancellingTheChooserChangesNothing) {
    clickAdd();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(app.settings().scanRoots().size(), 1u);
    EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::idle);
}

TEST_F(SettingsJourney, RefusesOverlappingFoldersAndSaysWhy) {
    // homeLink reaches the same folder as home by another path, so the refusal must compare
    // resolved folders, not path strings.
    tree.symlink(tree.path("home"), "homeLink");
    struct Case {
        std::string chosen;
        const char* why;
    };
    // Each case has its chosen folder and words the note must contain.
    const std::vector<Case> cases{
        {tree.path("home"), "already in the list"},
        {tree.path("homeLink"), "already in the list"},
        {tree.path("home/Music"), "lies inside"},
    };
    for (const Case& c : cases) {
        answers.push_back(c.chosen);
        clickAdd();
        // After each refusal the roots are still just home and no survey starts. The note is an
        // alert that names the chosen path.
        EXPECT_EQ(app.settings().scanRoots(), std::vector<std::string>{tree.path("home")}) << c.chosen;
        EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::idle) << c.chosen;
        EXPECT_TRUE(view->noteShown()) << c.chosen;
        EXPECT_TRUE(view->noteText().contains(QLatin1String(c.why))) << view->noteText().toStdString();
        EXPECT_TRUE(view->noteText().contains(QString::fromStdString(c.chosen))) << c.chosen;
        EXPECT_TRUE(view->noteIsAlert()) << c.chosen;
    }
    // A folder that does not overlap is taken and the note goes away.
    answers.push_back(tree.path("data"));
    clickAdd();
    EXPECT_EQ(app.settings().scanRoots().size(), 2u);
    EXPECT_FALSE(view->noteShown());
}

// A bind mount of the home folder is the home folder under another path: it
// and every folder inside it are refused, and the note names the folder it is.
TEST_F(SettingsJourney, RefusesABindMountOfARootAndSaysWhy) {
    // mnt/home is the empty mount point, and the bind makes it show home's contents.
    tree.dir("mnt/home");
    const auto bind = tolm::test::TestMount::bind(tree.path("home"), tree.path("mnt/home"));
    // Where the mount cannot be made, the test is skipped with the reason the helper gives instead
    // of failing.
    if (!bind.mounted()) GTEST_SKIP() << bind.skipReason();
    struct Case {
        std::string chosen;
        const char* why;
    };
    const std::vector<Case> cases{
        {tree.path("mnt/home"), "is the same folder as"},
        {tree.path("mnt/home/Music"), "lies inside"},
    };
    for (const Case& c : cases) {
        answers.push_back(c.chosen);
        clickAdd();
        EXPECT_EQ(app.settings().scanRoots(), std::vector<std::string>{tree.path("home")}) << c.chosen;
        EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::idle) << c.chosen;
        ASSERT_TRUE(view->noteShown()) << c.chosen;
        EXPECT_TRUE(view->noteText().contains(QLatin1String(c.why))) << view->noteText().toStdString();
        EXPECT_TRUE(view->noteText().contains(QString::fromStdString(c.chosen))) << c.chosen;
        // The note names the existing root too, written as home's path followed by a comma.
        EXPECT_TRUE(view->noteText().contains(QString::fromStdString(tree.path("home") + ","))) << c.chosen;
        EXPECT_TRUE(view->noteIsAlert()) << c.chosen;
    }
    // A last refusal, left showing for the screenshots in both palettes.
    answers.push_back(tree.path("mnt/home"));
    clickAdd();
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "settings-same-folder").isEmpty());
    tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "settings-same-folder-light").isEmpty());
}

// A folder that holds roots replaces them, so "/" can take the place of the
// home folder; the note names what it replaced.
TEST_F(SettingsJourney, AFolderHoldingRootsReplacesThem) {
    // tree.path("") is the tree's own top folder, which holds both home and data.
    app.settings().setScanRoots({tree.path("home"), tree.path("data")});
    answers.push_back(tree.path(""));
    clickAdd();
    // Both roots it holds are dropped, leaving it as the only root, and a survey starts.
    EXPECT_EQ(app.settings().scanRoots(), std::vector<std::string>{tree.path("")});
    EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::scanning);
    ASSERT_TRUE(view->noteShown());
    EXPECT_TRUE(view->noteText().contains(QStringLiteral("in place of"))) << view->noteText().toStdString();
    // A replacement is reported, not refused, so the note shows without the alert style.
    EXPECT_FALSE(view->noteIsAlert());
    EXPECT_TRUE(view->noteText().contains(QString::fromStdString(tree.path("home"))));
    EXPECT_TRUE(view->noteText().contains(QString::fromStdString(tree.path("data"))));
}

// With two roots, the first remove button drops home. The one root left then offers no remove
// button, so the list can never be emptied from the form.
TEST_F(SettingsJourney, RemovingARootStartsASurveyAndTheLastOneStays) {
    app.settings().setScanRoots({tree.path("home"), tree.path("data")});
    EXPECT_EQ(view->removeButtonCount(), 2);
    // The remove buttons carry the object name "removeScanRoot"; front() is the first row's.
    auto* remove = view->findChildren<QAbstractButton*>(QStringLiteral("removeScanRoot")).front();
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(app.settings().scanRoots(), std::vector<std::string>{tree.path("data")});
    EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::scanning);
    EXPECT_EQ(view->removeButtonCount(), 0);
    EXPECT_EQ(view->shownRoots(), QStringList{QString::fromStdString(tree.path("data"))});
}

// The form starts from the model's defaults: 14 days, hard delete off, and theme segment 2 (Dark).
// A single root has no remove button.
TEST_F(SettingsJourney, ShowsTheModelsValuesAndWritesThem) {
    EXPECT_EQ(view->ageText(), "Age filter default: 14 days");
    EXPECT_FALSE(view->hardDeleteToggle()->isChecked());
    EXPECT_EQ(view->themePicker()->current(), 2);  // Dark
    EXPECT_EQ(view->removeButtonCount(), 0);

    // The model changed elsewhere (the other settings form): this one follows.
    app.settings().setAgeFilterDays(0);
    app.settings().setHardDeleteEnabled(true);
    app.settings().setAppearance(AppSettings::Appearance::light);
    EXPECT_EQ(view->ageText(), "Age filter default: all");
    // At 0 days the down button is disabled, so the age cannot go below "all".
    EXPECT_FALSE(view->ageDownButton()->isEnabled());
    EXPECT_TRUE(view->hardDeleteToggle()->isChecked());
    // Segment 1 is Light; segment 0, clicked below, is System.
    EXPECT_EQ(view->themePicker()->current(), 1);

    // The controls write the model, and none of them starts a survey.
    QTest::mouseClick(view->ageUpButton(), Qt::LeftButton);
    EXPECT_EQ(app.settings().ageFilterDays(), 1);
    EXPECT_EQ(view->ageText(), "Age filter default: 1 day");
    QTest::mouseClick(view->hardDeleteToggle(), Qt::LeftButton);
    EXPECT_FALSE(app.settings().hardDeleteEnabled());
    tolm::ui::SegmentedControl* picker = view->themePicker();
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(0).center());
    EXPECT_EQ(app.settings().appearance(), AppSettings::Appearance::system);
    // Changing age, hard delete and appearance must leave the scan phase idle.
    EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::idle);

    // At 365 the up button is disabled, and a click on it leaves the value unchanged.
    app.settings().setAgeFilterDays(365);
    EXPECT_FALSE(view->ageUpButton()->isEnabled());
    QTest::mouseClick(view->ageUpButton(), Qt::LeftButton);
    EXPECT_EQ(app.settings().ageFilterDays(), 365);
}

// Re-scan starts a survey over the current roots; TearDown waits for it.
TEST_F(SettingsJourney, RescanStartsASurvey) {
    QTest::mouseClick(view->rescanButton(), Qt::LeftButton);
    EXPECT_EQ(app.scanPhase(), AppModel::ScanPhase::scanning);
}

// The second root gets a 60-character last folder name so the screenshot shows how a long path is
// laid out in the list.
TEST_F(SettingsJourney, Screenshots) {
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "settings").isEmpty());
    app.settings().setScanRoots({tree.path("home"), tree.path("data") + "/" + std::string(60, 'x')});
    // home/Music lies inside home, so this click is refused and the note shows in the screenshots.
    answers.push_back(tree.path("home/Music"));
    clickAdd();
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "settings-refused").isEmpty());
    tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "settings-refused-light").isEmpty());
}

// This test uses the real dialog, not the queued chooser.
TEST(FolderChooser, TheDialogOpensInTheHomeFolder) {
    // The test runs in the build folder, not in the (temporary) home folder.
    ASSERT_NE(QDir(QDir::homePath()).canonicalPath(), QDir::current().canonicalPath());
    QString opened;
    EXPECT_EQ(chooseAndLook(nullptr, [&](QFileDialog* dialog) { opened = dialog->directory().canonicalPath(); }),
              std::nullopt);
    // Both sides are canonical paths, so a symlinked home still matches.
    EXPECT_EQ(opened, QDir(QDir::homePath()).canonicalPath());
}

// The folder chooser is a window of its own: it wears the palette of the
// window it opens over (a light chooser over a dark Tolm looks like another
// program).
TEST(FolderChooser, TheDialogWearsItsWindowsPalette) {
    // The parent window is dark. The dialog's Window colour must equal the dark theme's ground,
    // not whatever palette the platform would give a new window.
    QWidget window;
    tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::dark());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QColor seen;
    EXPECT_EQ(chooseAndLook(&window, [&](QFileDialog* dialog) { seen = dialog->palette().color(QPalette::Window); }),
              std::nullopt);
    EXPECT_EQ(seen, tolm::ui::TolmTheme::dark().ground);
}

// The chooser is titled for what it does, not with the dialog's own "Find
// Directory".
TEST(FolderChooser, TheDialogSaysWhatTheFolderIsFor) {
    // This runs once over a dark parent and once over a light one, and saves a screenshot of each
    // dialog.
    for (const bool dark : {true, false}) {
        QWidget window;
        tolm::ui::applyTheme(&window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QString title;
        EXPECT_EQ(
            chooseAndLook(&window,
                          [&](QFileDialog* dialog) {
                              title = dialog->windowTitle();
                              EXPECT_FALSE(tolm::test::saveScreenshot(dialog, dark ? "settings-folder-chooser-dark"
                                                                                   : "settings-folder-chooser-light")
                                               .isEmpty());
                          }),
            std::nullopt);
        EXPECT_EQ(title, "Choose a Folder to Survey");
    }
}
