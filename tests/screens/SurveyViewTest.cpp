/*
 * Drives SurveyView, the survey screen, over a real AppModel, a temporary file tree and a private
 * data folder. It checks the idle, scanning and finished faces, how finished results are built,
 * replaced and warmed up, the trends card and changes sheet, the effects of removing files, focus
 * rings, and screenshots in both palettes. The fixture points XDG_DATA_HOME at a fresh folder,
 * fills the tree, then creates the model with the tree as its scan root, then the view. Many tests
 * skip real scans and set the phase, history, volume or counters through AppModelTestAccess.
 * Because the view rebuilds its results on a later turn of the event loop, they wait with
 * QTest::qWaitFor instead of checking at once.
 */
#include "screens/survey/SurveyView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/FormatBytes.h"
#include "model/ModelTestSupport.h"
#include "model/Removal.h"
#include "model/ResultFigures.h"
#include "model/SurveyTree.h"
#include "screens/survey/ChangesSheet.h"
#include "screens/survey/ClutterList.h"
#include "screens/survey/FileTypeDisplay.h"
#include "screens/survey/SurveyFigures.h"
#include "support/BackgroundIdle.h"
#include "support/EnvOverride.h"
#include "support/ModelTestAccess.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TempHome.h"
#include "support/TempTree.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/ModuleCard.h"
#include "ui/widgets/ScanButton.h"
#include "ui/widgets/StorageRibbon.h"
#include "ui/widgets/ThemedLabel.h"

using tolm::model::AppModelTestAccess;

using namespace tolm;
using namespace tolm::screens;
using model::AppModel;
using model::Screen;
using Phase = AppModel::ScanPhase;

namespace {

// Upper bound, in milliseconds, for every qWaitFor here (one minute).
constexpr int kWait = 60'000;

// Dated `daysAgo` days before now in UTC. `used` is a fixed base plus the total and `free` is
// constant, so records differ only in date, total and folders.
model::SurveyRecord record(qint64 daysAgo, qint64 total, QMap<QString, qint64> folders) {
    model::SurveyRecord r;
    r.date = QDateTime::currentDateTimeUtc().addDays(-daysAgo);
    r.totalScanned = total;
    r.used = 100'000'000'000 + total;
    r.free = 20'000'000'000;
    r.folders = std::move(folders);
    return r;
}

// Two records whose folders grew, appeared and vanished.
std::vector<model::SurveyRecord> twoRecords() {
    // Between the two records, Videos grows by 1 GB, Games appears with 700 MB, Old vanishes with
    // 300 MB and Same is unchanged. The totals go from 4.0 GB to 5.5 GB, which the trends card
    // shows as "+1.5 GB".
    const QString base = QStringLiteral("/home/someone/");
    return {
        record(3, 4'000'000'000,
               {{base + "Videos", 1'000'000'000}, {base + "Old", 300'000'000}, {base + "Same", 200'000'000}}),
        record(0, 5'500'000'000,
               {{base + "Videos", 2'000'000'000}, {base + "Games", 700'000'000}, {base + "Same", 200'000'000}}),
    };
}

// Each test gets its own data folder (history file, Trash) and its own tree.
class SurveyViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous value is kept so TearDown can put it back. The variable is switched before
        // the model is created.
        m_saved = qgetenv("XDG_DATA_HOME");
        m_data = std::make_unique<QTemporaryDir>(QString::fromStdString(test::tempHome()) + "/data-XXXXXX");
        qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
        // setup.iso is the file the Downloads finding card is later expected to report.
        m_tree.file("Downloads/setup.iso", 300'000);
        m_tree.file("Videos/holiday.mp4", 200'000);
        m_tree.file("proj/node_modules/pkg/index.js", 5'000);
        // A name holding markup characters checks that the largest-files list shows names as plain
        // text.
        m_tree.file("docs/<b>report.pdf", 70'000);
        // Enough entries for a grouped count.
        for (int i = 0; i < 1100; ++i) m_tree.file("many/f" + std::to_string(i));
        m_app = std::make_unique<AppModel>();
        m_app->settings().setScanRoots({m_tree.path()});
        m_view = std::make_unique<SurveyView>(*m_app);
        m_view->resize(900, 1900);
        // The dark theme is applied before the first show, so the tests start from the dark
        // palette.
        ui::applyTheme(m_view.get(), ui::TolmTheme::dark());
        m_view->show();
    }
    // The view was built on a reference to the model, so it is destroyed first.
    void TearDown() override {
        m_view.reset();
        m_app.reset();
        qputenv("XDG_DATA_HOME", m_saved);
    }

    // The phase alone is not enough: the results widget appears a turn after the survey finishes.
    // Returns false on timeout.
    bool finish() {
        return QTest::qWaitFor([&] { return m_app->scanPhase() == Phase::finished && m_view->results(); }, kWait);
    }
    // The results built anew after `shown` are on screen: a change they show
    // is gathered into one rebuild, shown a turn later.
    bool rebuiltFrom(const QWidget* shown) {
        // True once a results widget other than `shown` exists. Pass nullptr to accept any
        // results.
        return QTest::qWaitFor([&] { return m_view->results() != nullptr && m_view->results() != shown; }, kWait);
    }
    // Clicks at the button's control centre rather than the widget's centre, so the press lands on
    // the drawn control.
    void clickScanButton() {
        ui::ScanButton* button = m_view->scanButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->controlCenter().toPoint());
    }

    QByteArray m_saved;
    std::unique_ptr<QTemporaryDir> m_data;
    test::TempTree m_tree;
    std::unique_ptr<AppModel> m_app;
    std::unique_ptr<SurveyView> m_view;
};

}  // namespace

TEST_F(SurveyViewTest, IdleFaceShowsThePillsThatLeadToTheirScreens) {
    EXPECT_TRUE(m_view->idleIntro()->isVisible());
    EXPECT_FALSE(m_view->scanProgress()->isVisible());
    EXPECT_FALSE(m_view->finishedHint()->isVisible());
    EXPECT_EQ(m_view->results(), nullptr);
    // The volume is read when the dashboard comes on screen.
    EXPECT_TRUE(m_app->volume().has_value());

    const QList<tolm::ui::FeaturePill*>& pills = m_view->featurePills();
    // Four pills in a fixed order, each expected to select the screen at the same index.
    ASSERT_EQ(pills.size(), 4);
    const QStringList labels = {"Reclaim junk", "Find duplicates", "Largest files", "Visual map"};
    const Screen screens[] = {Screen::reclaim, Screen::duplicates, Screen::clutter, Screen::lens};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pills[i]->text(), labels[i]);
        EXPECT_TRUE(pills[i]->isVisible());
        QTest::mouseClick(pills[i], Qt::LeftButton);
        // The click changes the model's selection synchronously, with no event processing in
        // between.
        EXPECT_EQ(m_app->selection(), screens[i]);
    }
}

TEST_F(SurveyViewTest, SurveyFromTheScanButtonCountsAndEndsOnTheFinishedFace) {
    clickScanButton();
    // The click starts the survey at once, so the scanning face is already up when the click
    // returns.
    ASSERT_EQ(m_app->scanPhase(), Phase::scanning);
    EXPECT_TRUE(m_view->scanProgress()->isVisible());
    EXPECT_FALSE(m_view->idleIntro()->isVisible());
    // The count starts at "0 items" before any progress arrives.
    EXPECT_EQ(m_view->itemsText(), QStringLiteral("0 items"));
    // A second press while the survey runs changes nothing.
    const auto task = AppModelTestAccess::scanTask(*m_app);
    clickScanButton();
    EXPECT_EQ(AppModelTestAccess::scanTask(*m_app), task);

    ASSERT_TRUE(finish());
    EXPECT_FALSE(m_view->scanProgress()->isVisible());
    EXPECT_TRUE(m_view->finishedHint()->isVisible());
    // The count moved to the survey's own figure, digit-grouped.
    EXPECT_GT(m_app->itemsScanned(), 1100);
    EXPECT_EQ(m_view->itemsText(), model::formatCount(m_app->itemsScanned()) + QStringLiteral(" items"));

    const QStringList summary = m_view->summaryTexts();
    ASSERT_FALSE(summary.isEmpty());
    // Whether anything is reclaimable depends on the tree, so both summary faces are accepted,
    // each with its own parts.
    if (tolm::model::reclaimableTotal(*m_app) >= 1) {
        EXPECT_EQ(summary.front(), QStringLiteral("You can reclaim"));
        EXPECT_NE(m_view->resultsPart(QStringLiteral("reviewPill")), nullptr);
    } else {
        EXPECT_EQ(summary.front(), QStringLiteral("Clean drive"));
    }
    EXPECT_NE(m_view->resultsPart(QStringLiteral("storageCard")), nullptr);
    EXPECT_NE(m_view->resultsPart(QStringLiteral("storageRibbon")), nullptr);
    EXPECT_NE(m_view->resultsPart(QStringLiteral("trashRow")), nullptr);

    const QList<ui::ModuleCard*> cards = m_view->findingCards();
    ASSERT_EQ(cards.size(), 4);
    QStringList values;
    for (auto* card : cards) values << card->value();
    // The third card shows the Downloads folder at setup.iso's allocated size, not its logical
    // 300,000 bytes.
    EXPECT_EQ(values[2], model::formatBytes(m_tree.allocated("Downloads/setup.iso")));
    // One history record: no trends card; the largest files are listed.
    EXPECT_EQ(m_view->resultsPart(QStringLiteral("trendsCard")), nullptr);
    ASSERT_NE(m_view->resultsPart(QStringLiteral("largestFilesCard")), nullptr);
    QStringList names;
    for (auto* label : m_view->results()->findChildren<QLabel*>(QStringLiteral("largeFileName"))) {
        // Plain text keeps "<b>report.pdf" from being rendered as bold markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        names << label->text();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("<b>report.pdf"))) << names.join(", ").toStdString();

    // Each finding card leads to its screen.
    const Screen targets[] = {Screen::reclaim, Screen::clutter, Screen::clutter, Screen::system};
    for (int i = 0; i < 4; ++i) {
        // Going back to the survey before each click makes each card's change of screen visible.
        m_app->setSelection(Screen::survey);
        cards[i]->click();
        EXPECT_EQ(m_app->selection(), targets[i]);
    }

    // A second survey makes two records: the trends card appears.
    clickScanButton();
    // A new survey removes the finished results at once, before it ends.
    EXPECT_EQ(m_view->results(), nullptr);
    ASSERT_TRUE(finish());
    EXPECT_EQ(m_app->history().size(), 2u);
    EXPECT_NE(m_view->resultsPart(QStringLiteral("trendsCard")), nullptr);
}

// The survey's results appear laid out in their first frame, also when they
// need the scroll bar: painted before their layout ran, the cards would show
// squeezed for a frame and the whole view would be painted twice.
TEST_F(SurveyViewTest, TheResultsArePaintedFirstAtTheirFinalSize) {
    // Records each Card's size at its first paint only, since try_emplace keeps the first entry.
    // Returning false lets every event go on as usual.
    struct FirstPaints : QObject {
        std::map<QString, QSize> sizes;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && dynamic_cast<ui::Card*>(watched) != nullptr) {
                sizes.try_emplace(watched->objectName(), static_cast<QWidget*>(watched)->size());
            }
            return false;
        }
    } firstPaints;
    // A height of 900 makes the finished results taller than the view, so the scroll bar is
    // needed.
    m_view->resize(900, 900);
    qApp->installEventFilter(&firstPaints);
    clickScanButton();
    ASSERT_TRUE(finish());
    const QStringList names = {QStringLiteral("reclaimSummaryCard"), QStringLiteral("storageCard")};
    const auto allPainted = [&] {
        return std::all_of(names.begin(), names.end(),
                           [&](const QString& name) { return firstPaints.sizes.count(name); });
    };
    ASSERT_TRUE(QTest::qWaitFor(allPainted, kWait));
    qApp->removeEventFilter(&firstPaints);
    // Whatever layout was still to come has come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const QString& name : names) {
        const QSize first = firstPaints.sizes.at(name);
        const QSize final = m_view->resultsPart(name)->size();
        EXPECT_EQ(first, final) << name.toStdString() << " first painted at " << first.width() << "x" << first.height()
                                << ", laid out at " << final.width() << "x" << final.height();
    }
}

// Results built anew while the survey stays finished (here for a new
// history) take the old ones' place without a frame that shows neither.
TEST_F(SurveyViewTest, NewResultsReplaceTheOldWithoutAFrameWithoutResults) {
    clickScanButton();
    ASSERT_TRUE(finish());
    // Held weakly, so the comparison below still works after the old results are deleted.
    const QPointer<QWidget> old = m_view->results();
    // Counts every paint of the view, and those where results are missing or hidden.
    struct Frames : QObject {
        const SurveyView* view = nullptr;
        int paints = 0;
        int withoutResults = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == view && event->type() == QEvent::Paint) {
                ++paints;
                if (view->results() == nullptr || !view->results()->isVisible()) ++withoutResults;
            }
            return false;
        }
    } frames;
    frames.view = m_view.get();
    m_view->installEventFilter(&frames);
    AppModelTestAccess::setHistory(*m_app, twoRecords());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_view->results() != old && m_view->resultsPart(QStringLiteral("trendsCard")) != nullptr; },
        kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.paints > 0; }, kWait));
    // Waits until no background work is left, so no later rebuild can paint unobserved once the
    // filter is removed.
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    m_view->removeEventFilter(&frames);
    EXPECT_EQ(frames.withoutResults, 0) << "of " << frames.paints << " frames";
}

// While the window is idle before its first survey, the results are built
// and drawn once out of sight, so the first survey's end does not pay for
// their first paint; none of it shows or stays behind.
TEST_F(SurveyViewTest, TheResultsWarmUpOutOfSightAndLeaveNothingBehind) {
    // The view's look before any warm-up. It must match at every check below.
    const QImage before = m_view->grab().toImage();
    // Counts children named "surveyResults", which includes a hidden warm-up copy that results()
    // does not report.
    const auto samples = [&] { return m_view->findChildren<QWidget*>(QStringLiteral("surveyResults")).size(); };
    // A warm-up copy appears while results() stays null and the view looks unchanged. The copy is
    // then removed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples() == 1; }, kWait));
    EXPECT_EQ(m_view->results(), nullptr);
    EXPECT_EQ(m_view->grab().toImage(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples() == 0; }, kWait));
    EXPECT_EQ(m_view->grab().toImage(), before);

    clickScanButton();
    ASSERT_TRUE(finish());
    // After a real survey, exactly one results widget is left, with no warm-up copy beside it.
    EXPECT_EQ(samples(), 1);
}

TEST_F(SurveyViewTest, CancelReturnsToTheIdleFace) {
    clickScanButton();
    ASSERT_TRUE(finish());
    clickScanButton();
    // The second survey clears the first one's results at once.
    ASSERT_EQ(m_app->scanPhase(), Phase::scanning);
    EXPECT_EQ(m_view->results(), nullptr);
    QTest::mouseClick(m_view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(m_app->scanPhase(), Phase::idle);
    EXPECT_TRUE(m_view->idleIntro()->isVisible());
    EXPECT_FALSE(m_view->scanProgress()->isVisible());
    // The previous survey's results stay hidden.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view->results(), nullptr);
}

TEST_F(SurveyViewTest, TrendsCardAndTheChangesSheet) {
    // One record and a finished phase, set directly without a scan. A single event pass is enough
    // to build the results.
    AppModelTestAccess::setHistory(*m_app, {twoRecords().front()});
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    QCoreApplication::processEvents();
    ASSERT_NE(m_view->results(), nullptr);
    EXPECT_EQ(m_view->resultsPart(QStringLiteral("trendsCard")), nullptr);

    // Swapping in two records rebuilds the results with the trends card.
    AppModelTestAccess::setHistory(*m_app, twoRecords());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->resultsPart(QStringLiteral("trendsCard")) != nullptr; }, kWait));
    auto* delta = qobject_cast<QLabel*>(m_view->resultsPart(QStringLiteral("trendDelta")));
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->text(), QStringLiteral("+1.5 GB"));
    QAbstractButton* changes = m_view->changesButton();
    ASSERT_NE(changes, nullptr);
    // The sheet stays closed until the button is pressed.
    EXPECT_FALSE(m_view->showChanges());

    QTest::mouseClick(changes, Qt::LeftButton);
    ASSERT_TRUE(m_view->showChanges());
    ChangesSheet* sheet = m_view->changesSheet();
    EXPECT_TRUE(sheet->isVisible());
    // The sheet blocks only its own window.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Headings count their entries. Unchanged folders (Same) are listed under none of them.
    EXPECT_EQ(sheet->sectionHeadings(), (QStringList{"Grew (1)", "Appeared (1)", "Vanished (1)"}));
    EXPECT_EQ(sheet->nameTexts(0), QStringList{"Videos"});
    EXPECT_EQ(sheet->amountTexts(0), QStringList{"+1 GB"});
    EXPECT_EQ(sheet->nameTexts(1), QStringList{"Games"});
    EXPECT_EQ(sheet->amountTexts(1), QStringList{"+700 MB"});
    EXPECT_EQ(sheet->nameTexts(2), QStringList{"Old"});
    EXPECT_EQ(sheet->amountTexts(2), QStringList{QStringLiteral("\u2212300 MB")});
    tolm::test::saveScreenshot(sheet, QStringLiteral("survey-changes-dark"));

    // Return triggers "Done", which only closes the sheet.
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_FALSE(m_view->showChanges());
    EXPECT_EQ(m_app->scanPhase(), Phase::finished);
}

TEST_F(SurveyViewTest, ASurveyOfOtherFoldersShowsNoTrendAndSaysWhy) {
    // Home, then home and the whole file system: 56 GB more is no trend.
    std::vector<model::SurveyRecord> history = twoRecords();
    // The newer record covers more roots than the older one, so the two cannot be compared.
    history[0].scanRoots = QStringList{"/home/someone"};
    history[1].scanRoots = QStringList{"/home/someone", "/"};
    history[1].totalScanned = 58'000'000'000;
    AppModelTestAccess::setHistory(*m_app, history);
    AppModelTestAccess::setScanPhase(*m_app, Phase::finished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->resultsPart(QStringLiteral("trendsCard")) != nullptr; }, kWait));
    // The card is still shown, with an explanation in place of a delta and without the changes
    // button.
    EXPECT_EQ(m_view->resultsPart(QStringLiteral("trendDelta")), nullptr);
    auto* why = qobject_cast<QLabel*>(m_view->resultsPart(QStringLiteral("trendOtherFolders")));
    ASSERT_NE(why, nullptr);
    EXPECT_FALSE(why->isHidden());
    EXPECT_TRUE(why->text().startsWith(QStringLiteral("Your last survey covered other folders")))
        << why->text().toStdString();
    EXPECT_EQ(m_view->changesButton(), nullptr);
    // Renders the explaining card in both palettes. A non-empty result from saveScreenshot is the
    // check.
    for (const bool dark : {true, false}) {
        ui::applyTheme(m_view.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        QWidget* card = m_view->resultsPart(QStringLiteral("trendsCard"));
        EXPECT_FALSE(tolm::test::saveScreenshot(
                         card, dark ? "survey-trends-other-folders-dark" : "survey-trends-other-folders-light")
                         .isEmpty());
    }

    // The next survey of the same folders compares with it again.
    history.push_back(history.back());
    // One minute later makes the copy the newest record. Its 1 GB more than the previous survey of
    // the same roots shows as "+1 GB".
    history.back().date = history.back().date.addSecs(60);
    history.back().totalScanned += 1'000'000'000;
    AppModelTestAccess::setHistory(*m_app, history);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->resultsPart(QStringLiteral("trendDelta")) != nullptr; }, kWait));
    EXPECT_EQ(qobject_cast<QLabel*>(m_view->resultsPart(QStringLiteral("trendDelta")))->text(),
              QStringLiteral("+1 GB"));
    EXPECT_EQ(m_view->resultsPart(QStringLiteral("trendOtherFolders")), nullptr);
}

TEST_F(SurveyViewTest, ScanningFaceCutsTheFolderAndGroupsTheCount) {
    AppModelTestAccess::setScanPhase(*m_app, Phase::scanning);
    AppModelTestAccess::setItemsScanned(*m_app, 1234567);
    // 14 + 60 = 74 characters, above the 56 that fit, so the path is cut to an ellipsis and its
    // last 55 characters.
    const QString longPath = QStringLiteral("/home/someone/") + QString(60, QLatin1Char('x'));
    AppModelTestAccess::setCurrentPath(*m_app, longPath);
    // The scanning face picks up the model's figures on its next refresh, not at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->pathText() != QString(); }, kWait));
    EXPECT_EQ(m_view->itemsText(), model::formatCount(1234567) + QStringLiteral(" items"));
    EXPECT_EQ(m_view->pathText(), QStringLiteral("\u2026") + longPath.right(55));
}

// Offscreen grabs of the three faces in both palettes, for people to look at.
TEST_F(SurveyViewTest, Screenshots) {
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ui::applyTheme(m_view.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        // Each palette starts again from the idle face.
        AppModelTestAccess::setScanPhase(*m_app, Phase::idle);
        m_view->resize(900, 760);
        EXPECT_FALSE(tolm::test::saveScreenshot(m_view.get(), "survey-idle-" + palette).isEmpty());

        AppModelTestAccess::setScanPhase(*m_app, Phase::scanning);
        AppModelTestAccess::setItemsScanned(*m_app, 1234567);
        AppModelTestAccess::setBytesScanned(*m_app, 48'300'000'000);
        AppModelTestAccess::setCurrentPath(
            *m_app, QStringLiteral("/home/someone/Projects/website/node_modules/some-package/dist/esm/"
                                   "internal/helpers"));
        // The figures as the next refresh shows them.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return m_view->itemsText() == itemsScannedText(m_app->itemsScanned()) &&
                       m_view->pathText() == scanningPathText(m_app->currentPath());
            },
            kWait));
        EXPECT_FALSE(tolm::test::saveScreenshot(m_view.get(), "survey-scanning-" + palette).isEmpty());
        // Cancelling returns to idle for the next palette's pass.
        m_app->cancelScan();
    }
    clickScanButton();
    ASSERT_TRUE(finish());
    QWidget* shown = m_view->results();
    // History and volume are changed after the survey, so the finished face is rebuilt with trends
    // and a volume.
    AppModelTestAccess::setHistory(*m_app, twoRecords());
    AppModelTestAccess::setVolume(*m_app, services::VolumeInfo{500'000'000'000, 120'000'000'000, 145'000'000'000});
    ASSERT_TRUE(rebuiltFrom(shown));
    for (const bool dark : {true, false}) {
        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ui::applyTheme(m_view.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_view->resize(900, 1900);
        // Lets pending layout and paints finish before grabbing.
        test::settle();
        EXPECT_FALSE(tolm::test::saveScreenshot(m_view.get(), "survey-finished-" + palette).isEmpty());
    }
    // Opening the changes sheet in the light palette, the last one applied, gives its light
    // screenshot. The sheet is then closed.
    QTest::mouseClick(m_view->changesButton(), Qt::LeftButton);
    ASSERT_TRUE(m_view->showChanges());
    EXPECT_FALSE(tolm::test::saveScreenshot(m_view->changesSheet(), QStringLiteral("survey-changes-light")).isEmpty());
    m_view->changesSheet()->accept();
}

// Moving a folder of videos away, to the Trash or for good, takes its videos
// out of every figure by type: the storage bar, whose segments stay within
// the scanned total beside them, "most space" and Clutter's chips.
TEST_F(SurveyViewTest, AFolderOfVideosRemovedLeavesTheBarMostSpaceAndTheChips) {
    // Sums the ribbon's segment bytes. With no ribbon, the sum is 0.
    const auto ribbonBytes = [&] {
        auto* ribbon = qobject_cast<ui::StorageRibbon*>(m_view->resultsPart(QStringLiteral("storageRibbon")));
        std::int64_t sum = 0;
        if (ribbon) {
            for (const ui::RibbonSegment& segment : ribbon->segments()) sum += segment.bytes;
        }
        return sum;
    };
    // True when the summary names `type` as the one taking most space.
    const auto mostSpace = [&](engine::FileType type) {
        return m_view->summaryTexts().join('\n').contains(QStringLiteral("most space: ") +
                                                          QString::fromUtf8(fileTypeLabel(type)));
    };
    for (const model::RemovalMode mode : {model::RemovalMode::trash, model::RemovalMode::permanent}) {
        const bool trash = mode == model::RemovalMode::trash;
        SCOPED_TRACE(trash ? "trash" : "permanent");
        // Each pass adds and removes a folder of its own, so the second pass does not meet the
        // first one's folder.
        const std::string films = trash ? "Films" : "Movies";
        m_tree.file(films + "/a.mp4", 600'000);
        m_tree.file(films + "/b.mkv", 500'000);
        m_tree.file(films + "/old/c.webm", 400'000);
        // Allocated sizes are what the type tallies count, so these are the bytes the video tally
        // must lose.
        const std::int64_t filmBytes = m_tree.allocated(films + "/a.mp4") + m_tree.allocated(films + "/b.mkv") +
                                       m_tree.allocated(films + "/old/c.webm");
        clickScanButton();
        ASSERT_TRUE(finish());
        ASSERT_GE(model::reclaimableTotal(*m_app), 1);  // the summary names the largest type
        EXPECT_TRUE(mostSpace(engine::FileType::video));
        const std::int64_t videoBefore = engine::tallyOf(m_app->insights().typeTotals, engine::FileType::video).bytes;

        const model::AppModel::NodePtr node = model::findNodeByPath(m_app->root(), m_tree.path(films));
        ASSERT_TRUE(node);
        QWidget* shown = m_view->results();
        std::optional<std::vector<engine::RemovalOutcome>> outcomes;
        // Removal runs in the background. The wait needs both the delivered outcomes and the
        // rebuilt results.
        m_app->removeInBackground({node->listed()}, mode, m_app->surveyAnchors(), m_view.get(),
                                  [&](std::vector<engine::RemovalOutcome> delivered) { outcomes = delivered; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes && m_view->results() != shown; }, kWait));
        ASSERT_TRUE(outcomes->front().removed()) << outcomes->front().message;

        const std::int64_t video = engine::tallyOf(m_app->insights().typeTotals, engine::FileType::video).bytes;
        EXPECT_EQ(video, videoBefore - filmBytes);
        // Only holiday.mp4 is left as video.
        EXPECT_EQ(video, m_tree.allocated("Videos/holiday.mp4"));
        // With the films gone, setup.iso (300,000 bytes) outweighs holiday.mp4 (200,000), so disk
        // images take "most space".
        EXPECT_TRUE(mostSpace(engine::FileType::diskImage));
        const std::vector<ClutterChip> chips =
            clutterChips(m_app->insights().topFiles, model::typeBreakdown(*m_app), std::nullopt);
        ASSERT_GE(chips.size(), 3u);
        EXPECT_EQ(chips[1].type, engine::FileType::diskImage);
        EXPECT_EQ(chips[2].type, engine::FileType::video);
        EXPECT_EQ(chips[2].amount, video);
        auto* total = m_view->results()->findChild<QLabel*>(QStringLiteral("scannedTotal"));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), model::formatBytes(m_app->root()->size));
        // The ribbon's segments must not add up to more than the scanned total shown beside them.
        EXPECT_LE(ribbonBytes(), m_app->root()->size);

        // Screenshots are taken only after the trash pass.
        if (!trash) continue;
        AppModelTestAccess::setVolume(*m_app, services::VolumeInfo{500'000'000'000, 120'000'000'000, 145'000'000'000});
        for (const bool dark : {true, false}) {
            ui::applyTheme(m_view.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
            m_view->resize(900, 1200);
            test::settle();
            EXPECT_FALSE(tolm::test::saveScreenshot(m_view.get(),
                                                    QStringLiteral("survey-after-removal-") + (dark ? "dark" : "light"))
                             .isEmpty());
        }
        // The next pass starts from the dark palette again.
        ui::applyTheme(m_view.get(), ui::TolmTheme::dark());
    }
}

// Every Tab stop of the Overview, idle and finished, shows that it has the
// keyboard's focus: the control looks different with focus from Tab than
// without it.
TEST_F(SurveyViewTest, EveryTabStopShowsAFocusRing) {
    // For each focusable, enabled and visible stop of the current face, grabs the widget without
    // focus and with focus given by Tab. The two images must differ.
    const auto expectRings = [&](const char* face) {
        // The view is made the active window so focus changes take effect.
        QApplication::setActiveWindow(m_view.get());
        int stops = 0;
        // Processing events may rebuild cards and delete the widgets listed
        // before: each is held weakly and skipped once gone.
        QList<QPointer<QWidget>> widgets;
        for (QWidget* widget : m_view->findChildren<QWidget*>()) widgets.append(widget);
        for (const QPointer<QWidget>& widget : widgets) {
            if (!widget) continue;
            if (!widget->isVisibleTo(m_view.get()) || !(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
                widget->visibleRegion().isEmpty()) {
                continue;
            }
            ++stops;
            widget->clearFocus();
            QCoreApplication::processEvents();
            const QImage without = widget->grab().toImage();
            widget->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            // Processing events may have deleted the widget; the weak pointer is checked again
            // before grabbing.
            if (!widget) continue;
            const QImage with = widget->grab().toImage();
            EXPECT_NE(with, without) << face << ": " << widget->metaObject()->className() << " "
                                     << qPrintable(widget->objectName());
            if (widget) widget->clearFocus();
        }
        // A face with no Tab stops at all would pass trivially, so at least one is required.
        EXPECT_GT(stops, 0) << face;
    };
    expectRings("idle");
    clickScanButton();
    ASSERT_TRUE(finish());
    QWidget* shown = m_view->results();
    AppModelTestAccess::setHistory(*m_app, twoRecords());
    ASSERT_TRUE(rebuiltFrom(shown));
    expectRings("finished");
}

namespace tolm::screens {

// The Overview asks the model for the volume, which reads it through its
// backend (as a test fakes it) for the surveyed folders, once.
TEST(SurveyViewVolume, TheOverviewAsksTheModelForTheVolume) {
    const services::VolumeInfo faked{500'000'000'000, 120'000'000'000, 145'000'000'000};
    std::vector<std::string> asked;
    auto backend = model::test::inertBackend();
    // The fake backend records every path it is asked about and always returns the same volume.
    backend.readVolumeInfo = [&](const std::string& path) {
        asked.push_back(path);
        return std::optional<services::VolumeInfo>(faked);
    };
    AppModel app(backend);
    app.settings().setScanRoots({"/srv/media"});
    SurveyView view(app);
    view.resize(900, 700);
    view.show();
    // Waiting for the window to be exposed gives the view the chance to ask for the volume.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(app.volume(), faked);
    // The volume was read once, for the single scan root.
    EXPECT_EQ(asked, std::vector<std::string>{"/srv/media"});
}

// With a second scan folder the Downloads card still shows the home's
// Downloads folder, wherever among the roots the home lies.
TEST(SurveyViewRoots, TheDownloadsCardFindsTheHomesDownloadsAmongSeveralRoots) {
    test::TempTree home;
    home.file("Downloads/setup.iso", 300'000);
    home.file("Videos/holiday.mp4", 200'000);
    test::TempTree other;
    other.file("Downloads/elsewhere.iso", 500'000);  // not the home's
    other.file("data.bin", 100'000);
    test::EnvOverride homeVariable("HOME", home.path());
    AppModel app;
    // The home is the second root, so finding the home's Downloads does not depend on root order.
    app.settings().setScanRoots({other.path(), home.path()});
    SurveyView view(app);
    view.resize(900, 1400);
    view.show();
    app.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.scanPhase() == Phase::finished && view.results(); }, kWait));
    const QList<ui::ModuleCard*> cards = view.findingCards();
    ASSERT_EQ(cards.size(), 4);
    // The card shows the home's setup.iso, not the 500,000-byte Downloads folder of the other
    // root.
    EXPECT_EQ(cards[2]->value(), model::formatBytes(home.allocated("Downloads/setup.iso")));
}

// A root that is a file, or is missing, is named on the finished face instead
// of passing for an empty survey.
TEST(SurveyViewRoots, ARootThatIsNotAFolderIsNamed) {
    test::TempTree tree;
    tree.file("notes.txt", 10);
    tree.file("folder/a.txt", 10);
    AppModel app;
    // One root is a file, one is missing and one is a real folder.
    app.settings().setScanRoots({tree.path("notes.txt"), tree.path("gone"), tree.path("folder")});
    SurveyView view(app);
    view.resize(900, 1400);
    view.show();
    // Problems are not shown before a survey.
    EXPECT_FALSE(view.rootProblems()->isVisible());
    app.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.scanPhase() == Phase::finished; }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.rootProblems()->isVisible(); }, kWait));
    const QString text = view.rootProblems()->text();
    EXPECT_TRUE(text.contains(QString::fromStdString(tree.path("notes.txt")) + " is not a folder."))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(tree.path("gone")) + " is missing.")) << text.toStdString();
    // The valid folder root is not named as a problem.
    EXPECT_FALSE(text.contains(QString::fromStdString(tree.path("folder")) + " is")) << text.toStdString();
}

}  // namespace tolm::screens
