#include "screens/system/TuneView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/common/XdgBaseDirs.h"
#include "model/AppModel.h"
#include "model/MaintenanceModel.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/RecordingTrash.h"
#include "model/RemovalRegister.h"
#include "model/TuneModel.h"
#include "screens/system/TuneRows.h"
#include "support/BusyWords.h"
#include "support/FakeTree.h"
#include "support/ModelTestAccess.h"
#include "support/RemovalOutcomes.h"
#include "support/Screenshot.h"
#include "ui/TickMenu.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ShareBar.h"
#include "ui/widgets/StatBlock.h"
#include "ui/widgets/ThemedLabel.h"

using tolm::model::MaintenanceModelTestAccess;
using tolm::model::TuneModelTestAccess;

namespace tolm::screens {
namespace {

using model::AgentFolderKind;

// Holds one AppModel, one window and the gate that held maintenance commands wait on; the three
// folder paths live under the fake tree's root.
class TuneViewTest : public model::test::FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        // The real Trash of the temporary home: a removal must land there.
        m_app = std::make_unique<model::AppModel>();
        m_user = m_tree.root() + "/config/autostart";
        m_xdg = m_tree.root() + "/etc/xdg/autostart";
        m_systemd = m_tree.root() + "/etc/systemd/system";
        for (const std::string& folder : {m_user, m_xdg, m_systemd}) std::filesystem::create_directories(folder);
        // The backend is copied from the live model and edited, so every field left alone (among
        // them the trash) keeps its real behaviour.
        model::TuneModel::Backend backend = m_app->modules().tune()->backend();
        // Reads m_memory at call time, so a test can assign new figures and then press the refresh
        // button to see them.
        backend.readMemory = [this] { return m_memory; };
        model::MaintenanceModel::Backend maintenance;
        // Every administrator command waits here until release() raises m_released, which keeps
        // maintenance busy while a test inspects the disabled buttons. It then answers with
        // whatever m_answer holds at that moment.
        maintenance.runAdmin = [this](std::string_view) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_released; });
            return m_answer;
        };
        // The fake tree holds no resolver file, which is why a DNS flush in these tests answers
        // with the no-cache sentence and runs no command.
        maintenance.root = m_tree.root();
        MaintenanceModelTestAccess::setBackend(*m_app->modules().maintenance(), maintenance);
        // One folder of each kind; a desktop file in the user folder with the same name as one in
        // the system autostart folder acts as an override of it.
        backend.folders = {{m_user, AgentFolderKind::userAutostart},
                           {m_xdg, AgentFolderKind::systemAutostart},
                           {m_systemd, AgentFolderKind::systemServices}};
        backend.searchPath = "/usr/bin:/bin";
        TuneModelTestAccess::setBackend(*m_app->modules().tune(), backend);
        // Seeds the model's current figures so the card has values before any refresh: 6 of 16 GB
        // in use.
        TuneModelTestAccess::setMemory(*m_app->modules().tune(), m_memory);
    }
    // release() comes first so a command still waiting in runAdmin can return. The window goes
    // before the app because the view was built from *m_app.
    void TearDown() override {
        release();
        m_window.reset();
        m_app.reset();
        FreshDataHome::TearDown();
    }
    // The flag is set under the mutex the waiters use, so none can miss the notification. It stays
    // raised for the rest of the test, so later commands return at once.
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    // Creates the folder if needed and writes the text as the whole file, replacing any earlier
    // one.
    void entry(const std::string& folder, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        FILE* file = std::fopen((folder + "/" + name).c_str(), "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    // Six entries. Two user items can be removed (Notes Sync, Chat). A user file with Hidden=true
    // shadows the system tracker-miner.desktop. There are two system autostart items and one
    // systemd service, named after its file since it has no Name key.
    void standardEntries() {
        entry(m_user, "notes-sync.desktop", "[Desktop Entry]\nName=Notes Sync\nExec=sh -c true\n");
        entry(m_user, "chat.desktop", "[Desktop Entry]\nName=Chat\nExec=/usr/bin/env chat --tray\n");
        entry(m_user, "tracker-miner.desktop", "[Desktop Entry]\nName=Tracker (off)\nHidden=true\n");
        entry(m_xdg, "tracker-miner.desktop", "[Desktop Entry]\nName=Tracker Miner\nExec=tracker-miner-fs\n");
        entry(m_xdg, "print-applet.desktop", "[Desktop Entry]\nName=Print Queue Applet\nExec=sh\n");
        entry(m_systemd, "backup.service", "[Service]\nExecStart=/bin/sh -c true\n");
    }

    // The page starts idle; nothing is listed until its scan button is pressed, which showChecked
    // does.
    TuneView* show(bool dark = true) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new TuneView(*m_app);
        layout->addWidget(view);
        ui::applyTheme(m_window.get(), dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        m_window->resize(900, 1000);
        m_window->show();
        // A 900×1000 window, so widget geometry and visibility checks run on an exposed, laid-out
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return view;
    }
    TuneView* showChecked(bool dark = true) {
        TuneView* view = show(dark);
        QTest::mouseClick(view->scaffold()->hero()->scanButton(), Qt::LeftButton);
        // Processing events after the click lets the rebuilt rows get their geometry before tests
        // compare positions.
        QCoreApplication::processEvents();  // the page lays out its new rows
        return view;
    }

    std::vector<QString> shownLabels(TuneView* view) {
        std::vector<QString> labels;
        for (TuneAgentRow* row : view->rows()) labels.push_back(row->labelLine()->text());
        return labels;
    }
    // Looks a row up by its shown label and gives nullptr when no row carries it, which is how
    // tests tell that a removed entry left the list.
    TuneAgentRow* row(TuneView* view, const QString& label) {
        for (TuneAgentRow* row : view->rows()) {
            if (row->labelLine()->text() == label) return row;
        }
        return nullptr;
    }

    test::FakeTree m_tree;
    std::string m_user, m_xdg, m_systemd;
    // The first two values are total and used; in every test here the third is total minus used.
    services::MemoryStats m_memory{16'000'000'000, 6'000'000'000, 10'000'000'000, 0, 0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    std::string m_answer = "done";
    std::unique_ptr<model::AppModel> m_app;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(TuneViewTest, CheckThisComputerOpensThePage) {
    standardEntries();
    TuneView* view = show();
    EXPECT_EQ(view->scaffold()->phase(), ui::ModulePhase::idle);
    EXPECT_EQ(view->scaffold()->hero()->scanButton()->text(), "Check this computer");
    QTest::mouseClick(view->scaffold()->hero()->scanButton(), Qt::LeftButton);
    EXPECT_EQ(view->scaffold()->phase(), ui::ModulePhase::results);
    // The heading counts every entry found, including the hidden override.
    EXPECT_EQ(view->itemsHeading()->text(), "BACKGROUND ITEMS (6)");
    // Rows come out alphabetically regardless of case: "backup" sorts before "Chat".
    EXPECT_EQ(shownLabels(view), (std::vector<QString>{"backup", "Chat", "Notes Sync", "Print Queue Applet",
                                                       "Tracker (off)", "Tracker Miner"}));
    EXPECT_EQ(row(view, "backup")->tag(), "system");
    EXPECT_EQ(row(view, "Tracker (off)")->tag(), "turns off a system item");
    EXPECT_FALSE(row(view, "Tracker (off)")->checkBox()->isEnabled());
    // The override cannot be ticked and is drawn dimmed at 0.6 opacity.
    EXPECT_EQ(row(view, "Tracker (off)")->opacity(), 0.6);
    EXPECT_TRUE(row(view, "Chat")->checkBox()->isEnabled());
    EXPECT_EQ(row(view, "Chat")->tag(), "");
    // With nothing ticked, both the remove row and the maintenance result line stay hidden.
    EXPECT_FALSE(view->removeRow()->isVisible());
    EXPECT_FALSE(view->resultLine()->isVisible());
}

// "All" ticks every removable entry in the whole list, not just the rows the search leaves. A
// removal then moves both files into the Trash and leaves system items and the override in place.
TEST_F(TuneViewTest, AllTicksRemovableEntriesEvenHiddenOnesAndRemovalTrashesThem) {
    standardEntries();
    TuneView* view = showChecked();
    QTest::keyClicks(view->searchField(), "chat");
    EXPECT_EQ(shownLabels(view), std::vector<QString>{"Chat"});
    QTest::mouseClick(view->allButton(), Qt::LeftButton);
    // Only Chat is shown, yet two entries are selected, which proves the search filter does not
    // narrow "All".
    EXPECT_EQ(m_app->modules().tune()->selected().size(), 2) << "Chat and Notes Sync; no system entry, no override";
    ASSERT_TRUE(view->removeRow()->isVisible());
    EXPECT_EQ(view->removeButton()->text(), "Remove 2 selected");

    // Clearing the search before removing shows all six rows again, so the later drop to four
    // comes from the removal alone.
    view->searchField()->clear();
    EXPECT_EQ(view->rows().size(), 6u);
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    // Moved in the background, on the real engine, into the temporary home's Trash.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->modules().tune()->removing().isEmpty(); }, 10'000));
    EXPECT_EQ(view->removalMessage()->text(), QString());
    EXPECT_EQ(shownLabels(view),
              (std::vector<QString>{"backup", "Print Queue Applet", "Tracker (off)", "Tracker Miner"}));
    EXPECT_EQ(view->itemsHeading()->text(), "BACKGROUND ITEMS (4)");
    EXPECT_FALSE(view->removeRow()->isVisible());
    // The Trash sits under the XDG data home, which FreshDataHome points into the temporary home.
    const std::string trash = engine::xdgBaseDirs().dataHome + "/Trash/files/";
    EXPECT_TRUE(std::filesystem::exists(trash + "chat.desktop"));
    EXPECT_TRUE(std::filesystem::exists(trash + "notes-sync.desktop"));
    EXPECT_FALSE(std::filesystem::exists(m_user + "/chat.desktop"));
    // The override shares a file name with a system entry, and it is not removed along with the
    // user items.
    EXPECT_TRUE(std::filesystem::exists(m_user + "/tracker-miner.desktop"));
}

// Ticking one box shows the remove row and "None" hides it again. A search that matches nothing
// shows the empty notice while the heading keeps the full count.
TEST_F(TuneViewTest, TicksNoneAndNothingHere) {
    standardEntries();
    TuneView* view = showChecked();
    QTest::mouseClick(row(view, "Chat")->checkBox(), Qt::LeftButton);
    EXPECT_TRUE(view->removeRow()->isVisible());
    EXPECT_EQ(view->removeButton()->text(), "Remove 1 selected");
    QTest::mouseClick(view->noneButton(), Qt::LeftButton);
    EXPECT_TRUE(m_app->modules().tune()->selected().isEmpty());
    EXPECT_FALSE(row(view, "Chat")->checkBox()->isChecked());
    EXPECT_FALSE(view->removeRow()->isVisible());

    QTest::keyClicks(view->searchField(), "zzz");
    EXPECT_TRUE(view->rows().empty());
    EXPECT_TRUE(view->nothingHere()->isVisible());
    // The count in the heading ignores the search filter: it stays at 6 while zero rows are shown.
    EXPECT_EQ(view->itemsHeading()->text(), "BACKGROUND ITEMS (6)");
}

// No entries are written, since only the maintenance buttons matter here. While the gate is closed
// all three buttons stay disabled, but the list controls remain usable.
TEST_F(TuneViewTest, ButtonsWaitForTheAdministratorCommand) {
    TuneView* view = showChecked();
    for (ui::CapsuleButton* button : {view->freeUpRAMButton(), view->flushDNSButton(), view->refreshMemoryButton()}) {
        EXPECT_TRUE(button->isEnabled());
    }
    QTest::mouseClick(view->freeUpRAMButton(), Qt::LeftButton);
    for (ui::CapsuleButton* button : {view->freeUpRAMButton(), view->flushDNSButton(), view->refreshMemoryButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    }
    EXPECT_TRUE(view->allButton()->isEnabled());
    EXPECT_TRUE(view->searchField()->isEnabled());
    // Opening the gate lets the blocked runAdmin return m_answer, "done", which becomes the result
    // line.
    release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().maintenance()->busy(); }, 5000));
    EXPECT_TRUE(view->freeUpRAMButton()->isEnabled());
    EXPECT_TRUE(view->resultLine()->isVisible());
    EXPECT_EQ(view->resultLine()->text(), "done");
    // Each result shows in the card of the button that asked for it.
    EXPECT_EQ(view->resultLine()->parentWidget(), view->freeUpRAMButton()->parentWidget());

    // Without a DNS cache: no prompt, a plain sentence.
    QTest::mouseClick(view->flushDNSButton(), Qt::LeftButton);
    // The DNS flush finishes without the gate because no command runs when there is no cache.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().maintenance()->busy(); }, 5000));
    EXPECT_EQ(view->resultLine()->text(), QString::fromUtf8(services::kNoDNSCacheText));
    EXPECT_TRUE(view->resultLine()->isVisible());
    EXPECT_EQ(view->resultLine()->parentWidget(), view->flushDNSButton()->parentWidget());
    // The sentence must be visible in exactly one label, so the result line has moved to the DNS
    // card rather than been copied there.
    int shown = 0;
    for (ui::ThemedLabel* label : view->findChildren<ui::ThemedLabel*>()) {
        if (label->isVisible() && label->text() == QString::fromUtf8(services::kNoDNSCacheText)) ++shown;
    }
    EXPECT_EQ(shown, 1);
}

// A startup item that fails to move is said under the list it stays in; the
// maintenance card keeps the answer of its own last command.
TEST_F(TuneViewTest, AFailedRemovalShowsByTheListAndLeavesTheMaintenanceResult) {
    // The gate is opened first so the DNS flush and any other command return at once. The loop
    // runs the scenario in both palettes on the same model.
    standardEntries();
    release();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        model::TuneModel& tune = *m_app->modules().tune();
        // Each pass clears the model's entries and its last removal message, because the model
        // outlives the window that showChecked rebuilds.
        TuneModelTestAccess::setAgents(tune, {});
        TuneModelTestAccess::setRemovalMessage(tune, {});
        TuneView* view = showChecked(dark);
        QTest::mouseClick(view->flushDNSButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().maintenance()->busy(); }, 5000));
        ASSERT_EQ(view->resultLine()->text(), QString::fromUtf8(services::kNoDNSCacheText));
        EXPECT_FALSE(view->removalMessage()->isVisible());

        // This trash fails every item at once with "Operation not permitted", so the message
        // combines the row's label with that reason.
        model::TuneModel::Backend backend = tune.backend();
        backend.trash = [](std::vector<engine::ListedItem> items, std::vector<engine::Anchor>, model::RemovalDone done,
                           model::RemovalPrecheck) {
            std::vector<engine::RemovalOutcome> outcomes;
            for (const engine::ListedItem& item : items)
                outcomes.push_back(tolm::test::outcomeOf(item.path, engine::RemovalOutcome::Result::failed,
                                                         "Operation not permitted"));
            done(std::move(outcomes));
        };
        TuneModelTestAccess::setBackend(tune, backend);
        QTest::mouseClick(row(view, "Chat")->checkBox(), Qt::LeftButton);
        QTest::mouseClick(view->removeButton(), Qt::LeftButton);
        QCoreApplication::processEvents();

        ASSERT_NE(row(view, "Chat"), nullptr);
        EXPECT_TRUE(view->removalMessage()->isVisible());
        EXPECT_EQ(view->removalMessage()->text(), "Could not move Chat to the Trash: Operation not permitted");
        // In the startup items' card, below the rows.
        EXPECT_EQ(view->removalMessage()->parentWidget(), row(view, "Chat")->parentWidget());
        // Tracker Miner is the last row, so sitting lower than it puts the message below the whole
        // list.
        EXPECT_GT(view->removalMessage()->y(), row(view, "Tracker Miner")->y());
        EXPECT_TRUE(view->resultLine()->isVisible());
        EXPECT_EQ(view->resultLine()->text(), QString::fromUtf8(services::kNoDNSCacheText));
        EXPECT_EQ(view->resultLine()->parentWidget(), view->flushDNSButton()->parentWidget());
        // A taller window fits the whole card in the screenshot.
        m_window->resize(900, 1300);
        QCoreApplication::processEvents();
        const QString shot = tolm::test::saveScreenshot(
            m_window.get(), QStringLiteral("tune-removal-failed-") + (dark ? "dark" : "light"));
        EXPECT_FALSE(shot.isEmpty());
    }
}

// While an entry moves to the Trash its row is busy: dimmed, "Moving…" with
// a spinner, its tick box disabled, the remove row gone and "All" leaving it
// out. Once the outcome is in the row goes; the others never changed.
TEST_F(TuneViewTest, AnEntryOnItsWayToTheTrashShowsBusyUntilItsOutcomeIsIn) {
    // RecordingTrash with hold set keeps each removal pending until answerNext(). Sharing its
    // removals register with the backend is what marks the row busy meanwhile.
    standardEntries();
    release();
    model::TuneModel& tune = *m_app->modules().tune();
    model::test::RecordingTrash trash;
    trash.hold = true;
    model::TuneModel::Backend backend = tune.backend();
    backend.trash = trash.trash();
    backend.removals = &trash.removals;
    TuneModelTestAccess::setBackend(tune, backend);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        TuneModelTestAccess::setAgents(tune, {});
        TuneView* view = showChecked(dark);
        QTest::mouseClick(row(view, "Chat")->checkBox(), Qt::LeftButton);
        QTest::mouseClick(view->removeButton(), Qt::LeftButton);
        QCoreApplication::processEvents();

        ASSERT_EQ(trash.held.size(), 1u);
        const std::string chat = m_user + "/chat.desktop";
        // The held call carries Chat's path together with engine::identityAt of that path.
        EXPECT_EQ(trash.held.front().items, (std::vector<engine::ListedItem>{{chat, engine::identityAt(chat)}}));
        TuneAgentRow* busy = row(view, "Chat");
        ASSERT_NE(busy, nullptr);
        EXPECT_TRUE(busy->busy());
        EXPECT_EQ(busy->tag(), QString::fromUtf8("Moving…"));
        EXPECT_FALSE(busy->checkBox()->isEnabled());
        EXPECT_EQ(busy->opacity(), 0.6);
        // The busy row's tick menu still opens, but its first action is disabled.
        QMenu* menu = ui::openTickMenu(busy, busy->checkBox(), busy->mapToGlobal(QPoint(4, 4)));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions().front()->isEnabled());
        menu->close();
        EXPECT_FALSE(view->removeRow()->isVisible());
        EXPECT_FALSE(row(view, "Notes Sync")->busy());
        EXPECT_TRUE(row(view, "Notes Sync")->checkBox()->isEnabled());
        // "All" skips the busy Chat row, so only Notes Sync ends up ticked and the remove button
        // counts one.
        QTest::mouseClick(view->allButton(), Qt::LeftButton);
        EXPECT_EQ(tune.selected(), QSet<QString>{QString::fromStdString(m_user + "/notes-sync.desktop")});
        EXPECT_FALSE(busy->checkBox()->isChecked());
        EXPECT_EQ(view->removeButton()->text(), "Remove 1 selected");
        // "None" clears the tick; the heading still counts six because Chat has not yet left.
        QTest::mouseClick(view->noneButton(), Qt::LeftButton);
        EXPECT_EQ(view->itemsHeading()->text(), "BACKGROUND ITEMS (6)");
        QCoreApplication::processEvents();  // the card settles after the remove row went
        EXPECT_FALSE(
            tolm::test::saveScreenshot(m_window.get(), QStringLiteral("tune-moving-") + (dark ? "dark" : "light"))
                .isEmpty());

        // Delivering the held outcome removes Chat's row and drops the count to five with no
        // message, and no row is left busy.
        ASSERT_TRUE(trash.answerNext());
        QCoreApplication::processEvents();
        EXPECT_EQ(row(view, "Chat"), nullptr);
        EXPECT_EQ(view->itemsHeading()->text(), "BACKGROUND ITEMS (5)");
        EXPECT_FALSE(view->removalMessage()->isVisible());
        for (TuneAgentRow* shown : view->rows()) EXPECT_FALSE(shown->busy()) << shown->path();
        EXPECT_FALSE(
            tolm::test::saveScreenshot(m_window.get(), QStringLiteral("tune-moved-") + (dark ? "dark" : "light"))
                .isEmpty());
    }
}

// An entry another screen's removal holds is busy too, and says how it
// goes: "Moving…" to the Trash, "Deleting…" for good.
TEST_F(TuneViewTest, AnEntryAnotherRemovalHoldsSaysWhetherItIsMovedOrDeleted) {
    // The register here stands apart from any Tune removal, as another screen's would. Each
    // BusyWords case claims Chat's path in one mode and checks the word the row shows.
    standardEntries();
    release();
    model::TuneModel& tune = *m_app->modules().tune();
    model::RemovalRegister removals;
    model::TuneModel::Backend backend = tune.backend();
    backend.removals = &removals;
    TuneModelTestAccess::setBackend(tune, backend);
    TuneModelTestAccess::setAgents(tune, {});
    TuneView* view = showChecked(true);
    for (const tolm::test::BusyWords& c : tolm::test::kBusyWords) {
        SCOPED_TRACE(c.says);
        // claim returns a ticket that release takes back. The checks run without processing
        // events, so the row follows the register at once.
        const auto ticket = removals.claim({{m_user + "/chat.desktop", {}}}, c.mode).ticket;
        ASSERT_NE(row(view, "Chat"), nullptr);
        EXPECT_TRUE(row(view, "Chat")->busy());
        EXPECT_EQ(row(view, "Chat")->tag(), QString::fromUtf8(c.says));
        EXPECT_FALSE(row(view, "Notes Sync")->busy());
        removals.release(ticket);
        EXPECT_FALSE(row(view, "Chat")->busy());
    }
}

// One long line of output wraps: the result line keeps to three lines, the
// third ending in "…", in both palettes.
TEST_F(TuneViewTest, ALongResultLineIsElidedAtThreeLines) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::string words;
        for (int i = 0; i < 200; ++i) words += "word" + std::to_string(i) + " ";
        m_answer = words;
        release();
        TuneView* view = showChecked(dark);
        QTest::mouseClick(view->freeUpRAMButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->modules().maintenance()->busy(); }, 5000));
        QCoreApplication::processEvents();
        ui::ThemedLabel* line = view->resultLine();
        const QStringList shown = line->shownLines();
        ASSERT_EQ(shown.size(), 3);
        // 0x2026 is the horizontal ellipsis that ends the third shown line.
        EXPECT_TRUE(shown.back().endsWith(QChar(0x2026)));
        // The label's height may exceed three line spacings by at most 2 px.
        EXPECT_LE(line->height(), 3 * line->fontMetrics().lineSpacing() + 2);
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/tune-long-result-%1.png").arg(dark ? "dark" : "light");
        ASSERT_TRUE(m_window->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
}

// On a 10 GB total, use below 7'000'000'000 bytes reads "normal", from 7e9 "elevated" and from 9e9
// "high", the same 70% and 90% bands as the figures test.
TEST_F(TuneViewTest, PressureWordAndFigures) {
    TuneView* view = showChecked();
    struct Case {
        int64_t used;
        const char* word;
    };
    for (const Case& c : {Case{0, "normal"}, Case{6'999'999'999, "normal"}, Case{7'000'000'000, "elevated"},
                          Case{8'999'999'999, "elevated"}, Case{9'000'000'000, "high"}}) {
        // The refresh click goes through readMemory, which reads this assignment.
        m_memory = {10'000'000'000, c.used, 10'000'000'000 - c.used, 0, 0};
        QTest::mouseClick(view->refreshMemoryButton(), Qt::LeftButton);
        EXPECT_EQ(view->pressureLabel()->text(), QStringLiteral("pressure: ") + c.word) << c.used;
    }
    // After the last case (9 GB used of 10) the three figures show used, the remainder and the
    // total.
    EXPECT_EQ(view->figures()[0]->value(), "9 GB");
    EXPECT_EQ(view->figures()[1]->value(), "1 GB");
    EXPECT_EQ(view->figures()[2]->value(), "10 GB");
    // All-zero figures still read "normal", and the bar keeps its 4 px minimum.
    m_memory = {};
    QTest::mouseClick(view->refreshMemoryButton(), Qt::LeftButton);
    EXPECT_EQ(view->pressureLabel()->text(), "pressure: normal");
    // A caption, not an alarm: soft ink, not the Tune colour next to the alert.
    EXPECT_EQ(view->pressureLabel()->textColor(), ui::themeOf(view).inkSoft);
    EXPECT_EQ(view->usageBar()->fillWidth(), 4);
}

// Twelve entries in total: five user items, one override, three system autostart items and three
// services. Chat is ticked and the result line reads "done" before each screenshot.
TEST_F(TuneViewTest, ScreenshotsWithADozenEntries) {
    const char* names[] = {"Notes Sync", "Chat", "Cloud Drive", "Password Keeper", "Clipboard Manager"};
    int i = 0;
    for (const char* name : names) {
        entry(m_user, "user-" + std::to_string(i++) + ".desktop",
              std::string("[Desktop Entry]\nName=") + name + "\nExec=/bin/sh\n");
    }
    entry(m_user, "tracker-miner.desktop", "[Desktop Entry]\nName=Tracker (off)\nHidden=true\n");
    entry(m_xdg, "tracker-miner.desktop", "[Desktop Entry]\nName=Tracker Miner\nExec=tracker-miner-fs\n");
    entry(m_xdg, "print-applet.desktop", "[Desktop Entry]\nName=Print Queue Applet\nExec=sh\n");
    entry(m_xdg, "geoclue-demo-agent.desktop", "[Desktop Entry]\nName=Location Agent\nExec=/usr/libexec/geoclue\n");
    entry(m_systemd, "backup.service", "[Service]\nExecStart=/bin/sh -c true\n");
    entry(m_systemd, "docker.service", "[Service]\nExecStart=/usr/bin/dockerd\n");
    entry(m_systemd, "sshd.service", "[Service]\nExecStart=/usr/sbin/sshd -D\n");
    // 11.8 of 16 GB is 73.75% in use, which falls in the elevated band.
    m_memory = {16'000'000'000, 11'800'000'000, 4'200'000'000, 0, 0};
    for (const bool dark : {true, false}) {
        TuneView* view = showChecked(dark);
        // names[1] is "Chat", written as user-1.desktop, so this ticks Chat directly through the
        // model.
        m_app->modules().tune()->setSelected({QString::fromStdString(m_user + "/user-1.desktop")});
        // Setting the model's last output shows the result line without running a command.
        TuneModelTestAccess::setLastOutput(*m_app->modules().tune(), QStringLiteral("done"));
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/tune-%1.png").arg(dark ? "dark" : "light");
        m_window->resize(900, 1500);
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_window->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
        EXPECT_EQ(view->rows().size(), 12u);
    }
}

}  // namespace
}  // namespace tolm::screens
