/*
 * These tests cover TuneModel. It lists autostart entries and service units from an ordered set of
 * folders, filters and selects them, and moves removable entries to the Trash in the background.
 * It also reports memory figures and, through its MaintenanceModel, the administrator actions'
 * output. Fixture builds a temporary tree holding three folders and hands the model a Backend
 * whose memory reader, folder list, search path, anchors and Trash are all fakes. The recording
 * Trash logs every call, refuses chosen paths with a message, can hold its answers until
 * answerNext(), and deletes whatever it moves. resolveProgram, agentFolders and listAgentEntries
 * are also tested directly. The last test runs a real AppModel with only the folder list replaced.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RecordingTrash.h"
#include "model/AppModel.h"
#include "model/MaintenanceModel.h"
#include "model/ModuleModels.h"
#include "model/TuneModel.h"
#include "services/AdminRunner.h"
#include "support/FakeTree.h"
#include "support/HostileFiles.h"
#include "support/ModelTestAccess.h"
#include "support/TempHome.h"

using tolm::model::TuneModelTestAccess;

using tolm::model::AgentFolder;
using tolm::model::AgentFolderKind;
using tolm::model::TuneModel;
using tolm::test::describe;
using tolm::test::FakeTree;
using tolm::test::finishesWithin;
using tolm::test::HostileKind;
using tolm::test::kHostileKinds;
using tolm::test::makeHostile;

namespace {

// Three fixture folders standing in for the user's autostart folder, the
// system's autostart folder and the system's services; a runner that only
// records, and a Trash that records and takes a moved file away.
struct Fixture {
    // Every fixture path lies under tree.root(), so tests write paths relative to that root.
    FakeTree tree;
    // Each line runAdmin is asked to run is appended here, so a test can check which administrator
    // actions ran.
    std::vector<std::string> adminLines;
    // This is what runAdmin answers. Tests change it to show that the answer reaches lastOutput
    // unchanged.
    std::string adminAnswer = "done";
    tolm::model::test::RecordingTrash trash;
    // The tests expect used to read 700 at first. They change memory.used afterwards to see
    // whether the model reads the memory again.
    tolm::services::MemoryStats memory{1000, 700, 300, 0, 0};

    // A refused path makes the recording Trash report that move as failed with this text.
    void refuse(const std::string& path) { trash.refuse[path] = QStringLiteral("Permission denied"); }

    std::string user() const { return tree.root() + "/home/.config/autostart"; }
    std::string xdg() const { return tree.root() + "/etc/xdg/autostart"; }
    std::string systemd() const { return tree.root() + "/etc/systemd/system"; }

    // All three folders exist from the start, so each test writes only the entries it needs.
    Fixture() {
        std::filesystem::create_directories(user());
        std::filesystem::create_directories(xdg());
        std::filesystem::create_directories(systemd());
    }

    // The lambdas capture this, so the Fixture must outlive any model built from this Backend. The
    // folder order (user, system autostart, systemd) is the listing order that equal labels keep.
    TuneModel::Backend backend() {
        TuneModel::Backend backend;
        // The lambda reads the member at each call, so a later change to memory shows on the next
        // read.
        backend.readMemory = [this] { return memory; };
        backend.folders = {{user(), AgentFolderKind::userAutostart},
                           {xdg(), AgentFolderKind::systemAutostart},
                           {systemd(), AgentFolderKind::systemServices}};
        backend.searchPath = tree.root() + "/bin";
        backend.anchors = [this] {
            return std::vector<tolm::engine::Anchor>{tolm::engine::anchorNow(tree.root() + "/home")};
        };
        // A move deletes the file, so a moved entry is gone from disk when the next refresh lists
        // the folders.
        trash.onMove = [](const std::string& path) { std::filesystem::remove(path); };
        backend.trash = trash.trash();
        // This points into the Fixture's trash member, which owns the removals.
        backend.removals = &trash.removals;
        return backend;
    }
    tolm::model::MaintenanceModel::Backend maintenanceBackend() {
        tolm::model::MaintenanceModel::Backend backend;
        // The lambda records the line and answers with whatever adminAnswer holds at that moment.
        backend.runAdmin = [this](std::string_view line) {
            adminLines.emplace_back(line);
            return adminAnswer;
        };
        backend.root = tree.root();
        return backend;
    }
    std::unique_ptr<TuneModel> model() { return std::make_unique<TuneModel>(backend(), maintenance); }

    // This member is declared last, so tree, adminLines and adminAnswer are already built when
    // maintenanceBackend() reads and captures them.
    tolm::model::MaintenanceModel maintenance{maintenanceBackend()};
};

std::vector<std::string> paths(const std::vector<TuneModel::Agent>& agents) {
    std::vector<std::string> out;
    for (const auto& agent : agents) out.push_back(agent.path);
    return out;
}

std::vector<QString> labels(const std::vector<TuneModel::Agent>& agents) {
    std::vector<QString> out;
    for (const auto& agent : agents) out.push_back(agent.label);
    return out;
}

}  // namespace

TEST(TuneModel, ListsEveryFolderSortedByLabelWithExactSuffixes) {
    Fixture f;
    // The files are empty, so each label comes from the file name without its suffix.
    f.tree.write("/home/.config/autostart/zeta.desktop", "");
    f.tree.write("/home/.config/autostart/Alpha.desktop", "");
    // A hidden file is listed, and its label keeps the leading dot.
    f.tree.write("/home/.config/autostart/.hidden.desktop", "");
    // The suffix must match exactly, so ".DESKTOP" is not listed.
    f.tree.write("/home/.config/autostart/shout.DESKTOP", "");
    // An entry suffix followed by more text is not listed.
    f.tree.write("/home/.config/autostart/x.desktop.bak", "");
    f.tree.write("/etc/xdg/autostart/alpha.desktop", "");
    f.tree.write("/etc/xdg/autostart/beta.service", "");  // wrong folder for a unit
    f.tree.write("/etc/systemd/system/ALPHA.service", "");
    f.tree.write("/etc/systemd/system/gamma.service", "");
    // This file sits in a folder ending in ".service.d", not directly in the systemd folder, and
    // it is not listed.
    f.tree.write("/etc/systemd/system/gamma.service.d/override.conf", "");
    f.tree.write("/etc/systemd/system/delta.desktop", "");  // wrong folder for an entry
    // A file named only by the suffix is listed with an empty label, which sorts first.
    f.tree.write("/etc/systemd/system/.service", "");

    auto model = f.model();
    QSignalSpy agentsSpy(model.get(), &TuneModel::agentsChanged);
    // Refresh lists the folders synchronously: hasScanned is true at once and agentsChanged fires
    // exactly once.
    model->refresh();
    EXPECT_TRUE(model->hasScanned());
    EXPECT_EQ(agentsSpy.count(), 1);
    // Equal labels but for letter case keep the listing order: folder by folder.
    EXPECT_EQ(paths(model->agents()), (std::vector<std::string>{
                                          f.systemd() + "/.service",
                                          f.user() + "/.hidden.desktop",
                                          f.user() + "/Alpha.desktop",
                                          f.xdg() + "/alpha.desktop",
                                          f.systemd() + "/ALPHA.service",
                                          f.systemd() + "/gamma.service",
                                          f.user() + "/zeta.desktop",
                                      }));
    // Sorting ignores letter case, so "Alpha", "alpha" and "ALPHA" sit together in folder order.
    EXPECT_EQ(labels(model->agents()),
              (std::vector<QString>{"", ".hidden", "Alpha", "alpha", "ALPHA", "gamma", "zeta"}));
    for (const auto& agent : model->agents()) {
        // rfind with position 0 tests whether the path starts with the user's folder.
        const bool user = agent.path.rfind(f.user(), 0) == 0;
        EXPECT_EQ(agent.removable, user) << agent.path;  // "Alpha" overrides no "alpha": names are exact
        EXPECT_FALSE(agent.overridesSystem);
    }
}

TEST(TuneModel, AUserEntryNamedLikeASystemEntryIsAnOverride) {
    Fixture f;
    f.tree.write("/home/.config/autostart/tracker.desktop", "");
    f.tree.write("/home/.config/autostart/mine.desktop", "");
    f.tree.write("/etc/xdg/autostart/tracker.desktop", "");
    // This setup also shows that an override needs a name match within the same kind of entry.
    f.tree.write("/etc/systemd/system/mine.service", "");  // a unit is no autostart entry
    auto model = f.model();
    model->refresh();
    // Four entries are expected: two user entries, one system autostart entry and one unit.
    ASSERT_EQ(model->agents().size(), 4u);
    for (const auto& agent : model->agents()) {
        const bool userTracker = agent.path == f.user() + "/tracker.desktop";
        const bool userMine = agent.path == f.user() + "/mine.desktop";
        // Only the user's tracker.desktop matches an entry in the system autostart folder.
        EXPECT_EQ(agent.overridesSystem, userTracker) << agent.path;
        // An override is not removable. The only removable entry is the user entry that overrides
        // nothing.
        EXPECT_EQ(agent.removable, userMine) << agent.path;
    }
}

TEST(TuneModel, RefreshListsOnlyWhileTheListIsEmpty) {
    Fixture f;
    f.tree.write("/home/.config/autostart/one.desktop", "");
    auto model = f.model();
    model->refresh();
    ASSERT_EQ(model->agents().size(), 1u);

    // A new entry and a new memory figure both appear after the first listing.
    f.tree.write("/home/.config/autostart/two.desktop", "");
    f.memory.used = 900;
    QSignalSpy memorySpy(model.get(), &TuneModel::memoryChanged);
    QSignalSpy agentsSpy(model.get(), &TuneModel::agentsChanged);
    // This refresh reads the memory again, but it leaves the non-empty list as it was: two.desktop
    // is not listed and agentsChanged stays silent.
    model->refresh();
    EXPECT_EQ(memorySpy.count(), 1);
    EXPECT_EQ(model->memory().used, 900);
    EXPECT_EQ(agentsSpy.count(), 0);
    EXPECT_EQ(model->agents().size(), 1u);

    // Removing everything lets the next refresh list the folders again.
    model->setSelected({QString::fromStdString(f.user() + "/one.desktop")});
    // The fake Trash deletes one.desktop, so the list is now empty.
    model->removeSelected();
    EXPECT_TRUE(model->agents().empty());
    // With the list empty, refresh lists the folders again and finds only two.desktop.
    model->refresh();
    EXPECT_EQ(labels(model->agents()), std::vector<QString>{"two"});
}

TEST(TuneModel, SearchByLabelThenPathCaseInsensitiveUntrimmed) {
    Fixture f;
    f.tree.write("/home/.config/autostart/Backup Tool.desktop", "");
    f.tree.write("/etc/xdg/autostart/tracker.desktop", "");
    f.tree.write("/etc/systemd/system/cups.service", "");
    auto model = f.model();
    model->refresh();

    struct Case {
        const char* search;
        std::vector<QString> shown;
    };
    // The search matches the label, then the path, ignoring case, and is never trimmed. " "
    // matches only through the space in "Backup Tool". "autostart" matches both autostart folders'
    // paths. "SYSTEMD" matches only the unit's path.
    for (const Case& c :
         {Case{"", {"Backup Tool", "cups", "tracker"}}, Case{"backup", {"Backup Tool"}}, Case{"TRACK", {"tracker"}},
          Case{"autostart", {"Backup Tool", "tracker"}}, Case{"SYSTEMD", {"cups"}}, Case{" ", {"Backup Tool"}},
          Case{" tool", {"Backup Tool"}}, Case{"nothing", {}}}) {
        model->setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(labels(model->filtered()), c.shown) << c.search;
        // Filtering narrows filtered() only, and agents() keeps all three entries.
        EXPECT_EQ(model->agents().size(), 3u);
    }
}

TEST(TuneModel, RemovesOnlyWhatMovedAndSaysWhatFailed) {
    Fixture f;
    f.tree.write("/home/.config/autostart/a.desktop", "");
    f.tree.write("/home/.config/autostart/b.desktop", "");
    f.tree.write("/home/.config/autostart/c.desktop", "");
    f.tree.write("/etc/xdg/autostart/sys.desktop", "");
    auto model = f.model();
    model->refresh();
    // The refusal is set after the listing, so b is listed normally and fails only when it is
    // moved.
    f.refuse(f.user() + "/b.desktop");

    QSet<QString> selected;
    for (const char* name : {"/a.desktop", "/b.desktop"}) selected.insert(QString::fromStdString(f.user() + name));
    selected.insert(QString::fromStdString(f.xdg() + "/sys.desktop"));
    model->setSelected(selected);
    // The count is two because the system entry is selected but is not removable.
    EXPECT_EQ(model->selectedRemovableCount(), 2);

    // This Trash answers at once, so the outcome is in when removeSelected returns.
    model->removeSelected();
    EXPECT_EQ(f.trash.moved, std::vector<std::string>{f.user() + "/a.desktop"}) << "the system entry is never moved";
    EXPECT_EQ(labels(model->agents()), (std::vector<QString>{"b", "c", "sys"})) << "b failed: its row stays";
    EXPECT_TRUE(model->selected().isEmpty());
    // The refusal's text does not name the entry, so the message names it by its label.
    EXPECT_EQ(model->removalMessage(), "Could not move b to the Trash: Permission denied");
    EXPECT_TRUE(std::filesystem::exists(f.xdg() + "/sys.desktop"));
    EXPECT_TRUE(std::filesystem::exists(f.user() + "/b.desktop"));
}

// A failure is said once: a removal's line that names the entry is shown as
// it is; one that does not is prefixed with the entry's label.
TEST(TuneModel, SaysEachFailureInOneSentence) {
    struct Case {
        std::string message;  // the removal's, "PATH" standing for the entry's path
        std::string shown;
    };
    const Case cases[] = {
        {"Permission denied", "Could not move b to the Trash: Permission denied"},
        {"PATH was not moved to the Trash: it has changed since it was listed.",
         "PATH was not moved to the Trash: it has changed since it was listed."},
        {"Couldn't move PATH to the Trash: Read-only file system",
         "Couldn't move PATH to the Trash: Read-only file system"},
        {"This is in the Trash already.", "Could not move b to the Trash: This is in the Trash already."},
    };
    for (const Case& c : cases) {
        // A new Fixture for each case gives every refusal a fresh tree and model.
        Fixture f;
        f.tree.write("/home/.config/autostart/b.desktop", "");
        auto model = f.model();
        model->refresh();
        const std::string path = f.user() + "/b.desktop";
        auto withPath = [&](std::string text) {
            // The search resumes after the inserted path. For example, a "PATH" at index 0 is
            // replaced, and the next search starts at path.size(), so text inside the inserted
            // path is never matched again.
            for (size_t at = text.find("PATH"); at != std::string::npos; at = text.find("PATH", at + path.size()))
                text.replace(at, 4, path);
            return QString::fromStdString(text);
        };
        f.trash.refuse[path] = withPath(c.message);
        model->setSelected({QString::fromStdString(path)});
        model->removeSelected();
        // A refusal that already names the path is shown unchanged. Any other refusal gets the
        // "Could not move b to the Trash: " prefix.
        EXPECT_EQ(model->removalMessage(), withPath(c.shown)) << c.message;
    }
}

// Each entry goes as it was listed, under the folders the listing was taken
// under; the moves run in the background, and until their outcome is in the
// entries are removing: listed, not counted as selected, not moved twice.
TEST(TuneModel, ARemovalNamesTheListedEntriesAndIsBusyUntilItsOutcomeIsIn) {
    Fixture f;
    f.tree.write("/home/.config/autostart/a.desktop", "");
    f.tree.write("/home/.config/autostart/b.desktop", "");
    f.tree.write("/home/.config/autostart/c.desktop", "");
    // While hold is set, the Trash records each call and answers only when answerNext() is called.
    f.trash.hold = true;
    auto model = f.model();
    model->refresh();
    const QString a = QString::fromStdString(f.user() + "/a.desktop");
    const QString b = QString::fromStdString(f.user() + "/b.desktop");
    const QString c = QString::fromStdString(f.user() + "/c.desktop");
    QSignalSpy removing(model.get(), &TuneModel::removingChanged);
    QSignalSpy agentsSpy(model.get(), &TuneModel::agentsChanged);

    model->setSelected({a, b});
    // The call returns before the outcome arrives. a and b become removing, removingChanged fires
    // once, and the selection is cleared.
    model->removeSelected();
    EXPECT_EQ(model->removing(), (QSet<QString>{a, b}));
    EXPECT_EQ(removing.count(), 1);
    EXPECT_TRUE(model->selected().isEmpty());
    // Both entries go to the Trash in a single call.
    ASSERT_EQ(f.trash.calls.size(), 1u);
    const auto& call = f.trash.calls.front();
    ASSERT_EQ(call.items.size(), 2u);
    for (const tolm::engine::ListedItem& item : call.items)
        EXPECT_EQ(item.identity, tolm::engine::identityAt(item.path)) << item.path;
    // The anchors are the backend's home anchor followed by an anchor on the user's folder the
    // entries were listed under.
    EXPECT_EQ(call.anchors, (std::vector<tolm::engine::Anchor>{tolm::engine::anchorNow(f.tree.root() + "/home"),
                                                               tolm::engine::anchorNow(f.user())}));
    // Entries that are being removed stay in the list, so agentsChanged does not fire until an
    // outcome arrives.
    EXPECT_EQ(labels(model->agents()), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(agentsSpy.count(), 0);

    // Ticked again meanwhile: not counted, not moved a second time; c is.
    model->setSelected({a, c});
    // a is still removing, so only c counts as selected and removable.
    EXPECT_EQ(model->selectedRemovableCount(), 1);
    model->removeSelected();
    ASSERT_EQ(f.trash.calls.size(), 2u);
    // The second call names only c, because a is never sent twice.
    EXPECT_EQ(f.trash.calls[1].items,
              (std::vector<tolm::engine::ListedItem>{
                  {f.user() + "/c.desktop", tolm::engine::identityAt(f.user() + "/c.desktop")}}));
    EXPECT_EQ(model->removing(), (QSet<QString>{a, b, c}));

    // The refusal is set before the first held call is answered, and it still applies to that
    // call's outcome.
    f.refuse(f.user() + "/b.desktop");
    ASSERT_TRUE(f.trash.answerNext());
    // a is gone and b stays after its refusal, while c is still removing.
    EXPECT_EQ(labels(model->agents()), (std::vector<QString>{"b", "c"}));
    EXPECT_EQ(model->removing(), QSet<QString>{c});
    EXPECT_EQ(model->removalMessage(), "Could not move b to the Trash: Permission denied");
    ASSERT_TRUE(f.trash.answerNext());
    EXPECT_EQ(labels(model->agents()), std::vector<QString>{"b"});
    EXPECT_TRUE(model->removing().isEmpty());
    // The later outcome, which succeeded, clears the earlier failure message.
    EXPECT_EQ(model->removalMessage(), QString());
}

TEST(TuneModel, ARemovalFailureLeavesTheMaintenanceResultAlone) {
    Fixture f;
    f.tree.write("/home/.config/autostart/a.desktop", "");
    f.tree.write("/home/.config/autostart/b.desktop", "");
    f.adminAnswer = "caches dropped";
    auto model = f.model();
    model->refresh();
    // freeUpRAM runs in the background, so the test waits for busy() to turn false.
    model->maintenance().freeUpRAM();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->maintenance().busy(); }, 5000));
    // The administrator answer reaches lastOutput unchanged.
    ASSERT_EQ(model->lastOutput(), QStringLiteral("caches dropped"));

    QSignalSpy outputSpy(model.get(), &TuneModel::lastOutputChanged);
    QSignalSpy messageSpy(model.get(), &TuneModel::removalMessageChanged);
    f.refuse(f.user() + "/b.desktop");
    model->setSelected({QString::fromStdString(f.user() + "/b.desktop")});
    model->removeSelected();
    EXPECT_EQ(model->removalMessage(), "Could not move b to the Trash: Permission denied");
    EXPECT_EQ(messageSpy.count(), 1);
    EXPECT_EQ(model->lastOutput(), QStringLiteral("caches dropped"));
    // A removal failure sets removalMessage only, and lastOutput and its signal stay untouched.
    EXPECT_EQ(outputSpy.count(), 0);

    // A later removal that works says nothing, and the old failure goes.
    model->setSelected({QString::fromStdString(f.user() + "/a.desktop")});
    model->removeSelected();
    EXPECT_EQ(labels(model->agents()), std::vector<QString>{"b"});
    EXPECT_EQ(model->removalMessage(), QString());
    // Two notices: one when the failure was set and one when the successful removal cleared it.
    EXPECT_EQ(messageSpy.count(), 2);
    EXPECT_EQ(model->lastOutput(), QStringLiteral("caches dropped"));
}

TEST(TuneModel, ProgramsAreFoundOnDiskOrThroughPath) {
    FakeTree tree;
    tree.write("/bin/tool", "#!/bin/sh\n");
    ::chmod((tree.root() + "/bin/tool").c_str(), 0755);
    tree.write("/bin/plain", "not executable\n");
    tree.write("/other/tool2", "#!/bin/sh\n");
    ::chmod((tree.root() + "/other/tool2").c_str(), 0755);
    // The search path holds an empty entry, a relative entry, a missing folder, the bin folder,
    // and a folder ending in a slash.
    const std::string search =
        ":relative:" + tree.root() + "/missing:" + tree.root() + "/bin:" + tree.root() + "/other/";

    struct Case {
        std::string token;
        std::optional<std::string> program;
    };
    for (const Case& c : {Case{tree.root() + "/bin/tool", tree.root() + "/bin/tool"},
                          Case{tree.root() + "/bin/plain", tree.root() + "/bin/plain"},  // exists: kept
                          Case{tree.root() + "/bin/gone", std::nullopt}, Case{"tool", tree.root() + "/bin/tool"},
                          Case{"tool2", tree.root() + "/other/tool2"}, Case{"plain", std::nullopt},  // not executable
                          Case{"bin/tool", std::nullopt}, Case{"./tool", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(tolm::model::resolveProgram(c.token, search), c.program) << c.token;
    }
}

TEST(TuneModel, AdministratorActions) {
    struct Case {
        bool purge;
        bool resolver;
        const char* answer;
        std::vector<std::string> lines;
        const char* text;
    };
    for (const Case& c : {Case{true, false, "done", {tolm::services::kFreeMemoryLine}, "done"},
                          Case{true, false, "cancelled", {tolm::services::kFreeMemoryLine}, "cancelled"},
                          Case{false, true, "done", {tolm::services::kFlushDNSLine}, "done"},
                          Case{false, false, "done", {}, tolm::services::kNoDNSCacheText}}) {
        Fixture f;
        // The resolver file's presence is the case in which flushDNS runs its administrator line.
        if (c.resolver) f.tree.write("/run/systemd/resolve/io.systemd.Resolve", "");
        f.adminAnswer = c.answer;
        auto model = f.model();
        QSignalSpy busySpy(&model->maintenance(), &tolm::model::MaintenanceModel::busyChanged);
        QSignalSpy memorySpy(model.get(), &TuneModel::memoryChanged);
        // Memory changes after the model is built, so only an action that reads the memory again
        // reports 100.
        f.memory.used = 100;
        if (c.purge) {
            model->maintenance().freeUpRAM();
        } else {
            model->maintenance().flushDNS();
        }
        EXPECT_TRUE(model->maintenance().busy());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->maintenance().busy(); }, 5000));
        // busy turns on and then off again, which gives two signals.
        EXPECT_EQ(busySpy.count(), 2);
        EXPECT_EQ(f.adminLines, c.lines);
        EXPECT_EQ(model->lastOutput(), QString::fromUtf8(c.text));
        EXPECT_EQ(memorySpy.count(), c.purge ? 1 : 0);
        // A purge reads the memory again and gets 100. A flush does not, so the model still
        // reports 700.
        EXPECT_EQ(model->memory().used, c.purge ? 100 : 700);
    }
}

TEST(TuneModel, LabelsAndProgramsFromTheEntries) {
    Fixture f;
    const std::string bin = f.tree.root() + "/bin";
    for (const char* tool : {"tool", "other tool", "svc", "envtool"}) {
        f.tree.write(std::string("/bin/") + tool, "#!/bin/sh\n");
        ::chmod((bin + "/" + tool).c_str(), 0755);
    }
    f.tree.write("/home/.config/autostart/named.desktop",
                 "[Desktop Entry]\nName=Sync Helper\nName[de]=Helfer\nExec=tool --start\n");
    // With no Name, the label is the file name, and the field code %U is not part of the program.
    f.tree.write("/home/.config/autostart/unnamed.desktop", "[Desktop Entry]\nExec=" + bin + "/tool %U\n");
    f.tree.write("/home/.config/autostart/quoted.desktop",
                 "[Desktop Entry]\nName=Quoted\nExec=\"" + bin + "/other tool\" --flag %f\n");
    f.tree.write("/home/.config/autostart/env.desktop",
                 "[Desktop Entry]\nName=Env\nExec=env LANG=C VAR=1 envtool %u\n");
    // A relative program path with a slash resolves to nothing.
    f.tree.write("/home/.config/autostart/relative.desktop", "[Desktop Entry]\nName=Relative\nExec=bin/tool\n");
    f.tree.write("/home/.config/autostart/missing.desktop", "[Desktop Entry]\nName=Missing\nExec=no-such-tool\n");
    // Unreadable content still lists the entry, labelled by its file name and with no program.
    f.tree.write("/home/.config/autostart/broken.desktop", std::string("\x00\xff garbage = = =\n[[[", 20));
    f.tree.write("/etc/systemd/system/daemon.service",
                 "[Unit]\nDescription=A daemon\n[Service]\nExecStart=-" + bin + "/svc --foreground\n");
    // After "@", the first word is the program, so svc resolves and "svc-name" is ignored.
    f.tree.write("/etc/systemd/system/bare.service", "[Service]\nExecStart=@svc svc-name\n");
    f.tree.write("/etc/systemd/system/masked.service", "");

    auto model = f.model();
    model->refresh();
    struct Want {
        QString label;
        std::optional<std::string> program;
    };
    // Labels sort without regard to case, so "bare" comes before "daemon" and "Env" before
    // "masked".
    std::vector<Want> want = {
        {"bare", bin + "/svc"},          {"broken", std::nullopt},   {"daemon", bin + "/svc"},
        {"Env", bin + "/envtool"},       {"masked", std::nullopt},   {"Missing", std::nullopt},
        {"Quoted", bin + "/other tool"}, {"Relative", std::nullopt}, {"Sync Helper", bin + "/tool"},
        {"unnamed", bin + "/tool"},
    };
    ASSERT_EQ(model->agents().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(model->agents()[i].label, want[i].label) << i;
        EXPECT_EQ(model->agents()[i].program, want[i].program) << want[i].label.toStdString();
    }
}

TEST(TuneAgents, TheSystemAutostartFoldersFollowXdgConfigDirs) {
    using Folders = std::vector<std::pair<std::string, AgentFolderKind>>;
    const auto listed = [](const std::string& configHome, const char* configDirs) {
        Folders out;
        for (const AgentFolder& folder : tolm::model::agentFolders(configHome, configDirs))
            out.emplace_back(folder.path, folder.kind);
        return out;
    };
    constexpr auto user = AgentFolderKind::userAutostart;
    constexpr auto system = AgentFolderKind::systemAutostart;
    constexpr auto units = AgentFolderKind::systemServices;
    struct Case {
        const char* configDirs;
        Folders folders;
    };
    const Case cases[] = {
        {nullptr, {{"/h/.config/autostart", user}, {"/etc/xdg/autostart", system}, {"/etc/systemd/system", units}}},
        {"", {{"/h/.config/autostart", user}, {"/etc/xdg/autostart", system}, {"/etc/systemd/system", units}}},
        {"relative:also/relative",
         {{"/h/.config/autostart", user}, {"/etc/xdg/autostart", system}, {"/etc/systemd/system", units}}},
        {"/etc/xdg/xdg-ubuntu:/usr/share/upstart/xdg:/etc/xdg/",
         {{"/h/.config/autostart", user},
          {"/etc/xdg/xdg-ubuntu/autostart", system},
          {"/usr/share/upstart/xdg/autostart", system},
          {"/etc/xdg/autostart", system},
          {"/etc/systemd/system", units}}},
        {"/opt/kde/etc/xdg",
         {{"/h/.config/autostart", user},
          {"/opt/kde/etc/xdg/autostart", system},
          {"/etc/xdg/autostart", system},
          {"/etc/systemd/system", units}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configDirs ? c.configDirs : "(unset)");
        EXPECT_EQ(listed("/h/.config", c.configDirs), c.folders);
    }
    // With an empty home there is no user folder, so the list starts with the system folder.
    EXPECT_EQ(listed("", nullptr).front().first, "/etc/xdg/autostart");  // no home: no user folder
}

TEST(TuneModel, AnOverrideOfAnEntryInAnyConfigDirCounts) {
    Fixture f;
    const std::string other = f.tree.root() + "/opt/kde/etc/xdg/autostart";
    f.tree.write("/home/.config/autostart/kde-tracker.desktop", "");
    f.tree.write("/home/.config/autostart/gnome-tracker.desktop", "");
    f.tree.write("/home/.config/autostart/mine.desktop", "");
    f.tree.write("/opt/kde/etc/xdg/autostart/kde-tracker.desktop", "");
    f.tree.write("/etc/xdg/autostart/gnome-tracker.desktop", "");
    TuneModel::Backend backend = f.backend();
    // The extra system folder goes right after the user's folder, before /etc/xdg/autostart.
    backend.folders.insert(backend.folders.begin() + 1, AgentFolder{other, AgentFolderKind::systemAutostart});
    TuneModel model(backend, f.maintenance);
    model.refresh();
    ASSERT_EQ(model.agents().size(), 5u);
    for (const auto& agent : model.agents()) {
        const bool user = agent.path.rfind(f.user(), 0) == 0;
        const bool mine = agent.path == f.user() + "/mine.desktop";
        // A user entry overrides a same-named entry in any of the system autostart folders, not
        // only /etc/xdg.
        EXPECT_EQ(agent.overridesSystem, user && !mine) << agent.path;
        EXPECT_EQ(agent.removable, mine) << agent.path;
    }
}

// What is not a file in an autostart folder: a folder or a FIFO named like
// an entry is no entry; a link to either (or to /dev/zero) is listed by its
// name without a program. The listing never waits on any of them.
TEST(TuneModel, WhatIsNotAFileInAnAgentFolderIsSkippedAtOnce) {
    for (const HostileKind kind : kHostileKinds) {
        SCOPED_TRACE(describe(kind));
        Fixture f;
        f.tree.write("/home/.config/autostart/fine.desktop", "[Desktop Entry]\nName=Fine\n");
        const std::vector<std::string> direct = {f.user() + "/direct.desktop", f.xdg() + "/direct.desktop",
                                                 f.systemd() + "/direct.service"};
        for (const std::string& path : direct) ASSERT_TRUE(makeHostile(kind, path));
        const std::string target = f.tree.root() + "/elsewhere/target";
        // For a link to /dev/zero no target is created, because /dev/zero itself is the link's
        // target.
        if (kind != HostileKind::linkToDevZero) {
            ASSERT_TRUE(makeHostile(kind, target));
        }
        const std::string linked = f.user() + "/linked.desktop";
        ASSERT_EQ(::symlink(kind == HostileKind::linkToDevZero ? "/dev/zero" : target.c_str(), linked.c_str()), 0);

        std::vector<tolm::model::AgentEntry> entries;
        // The listing must finish within one second despite the hostile paths.
        EXPECT_TRUE(finishesWithin(
            std::chrono::seconds(1),
            [&] { entries = tolm::model::listAgentEntries(f.backend().folders, f.tree.root() + "/bin"); },
            {direct[0], direct[1], direct[2], target}));
        std::vector<std::string> listed;
        for (const auto& entry : entries) {
            listed.push_back(entry.path);
            // No entry gets a program, whether it is a real file without Exec or a link.
            EXPECT_FALSE(entry.program.has_value()) << entry.path;
        }
        // A link to /dev/zero in the user's folder is itself a link: listed.
        std::vector<std::string> expected = {f.user() + "/fine.desktop", linked};
        // In this case each direct path is itself a link, so it is listed in all three folders.
        if (kind == HostileKind::linkToDevZero)
            expected = {f.user() + "/direct.desktop", f.user() + "/fine.desktop", linked, f.xdg() + "/direct.desktop",
                        f.systemd() + "/direct.service"};
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
    }
}

// An autostart entry is swapped for another file of the same name after it
// was listed: the application's one removal path, on the real engine, refuses
// it and says why; the row stays and nothing moves.
TEST(TuneModel, AnEntrySwappedAfterItWasListedIsRefusedAndNothingMoves) {
    namespace fs = std::filesystem;
    const std::string home = tolm::test::tempHome();
    const std::string data = home + "/data-tune-swap";
    const std::string user = home + "/.config/autostart";
    fs::create_directories(data);
    fs::create_directories(user);
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is pointed at data so the home Trash lies under it; the old value is put back
    // after the block.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
    {
        // The inner block ends the AppModel and the FakeTree before the variable is restored and
        // the folders are removed.
        FakeTree system;
        system.write("/etc/xdg/autostart/sys.desktop", "[Desktop Entry]\nName=Sys\n");
        std::ofstream(user + "/chat.desktop") << "[Desktop Entry]\nName=Chat\n";
        std::ofstream(user + "/notes.desktop") << "[Desktop Entry]\nName=Notes\n";

        // The real system backend is used, with only its folder list replaced below.
        tolm::model::AppModel app(tolm::model::AppModel::Backend::system());
        TuneModel& tune = *app.modules().tune();
        TuneModel::Backend backend = tune.backend();
        backend.folders = {{user, AgentFolderKind::userAutostart},
                           {system.root() + "/etc/xdg/autostart", AgentFolderKind::systemAutostart}};
        TuneModelTestAccess::setBackend(tune, backend);
        tune.refresh();
        ASSERT_EQ(labels(tune.agents()), (std::vector<QString>{"Chat", "Notes", "Sys"}));

        // Another file now stands where the listed one was.
        const std::string chat = user + "/chat.desktop";
        // The listed file is renamed away and a new file takes its name, so the path is the same
        // but the identity differs.
        fs::rename(chat, user + "/chat.listed");
        std::ofstream(chat) << "[Desktop Entry]\nName=Other\n";

        tune.setSelected({QString::fromStdString(chat)});
        tune.removeSelected();
        EXPECT_EQ(tune.removing(), QSet<QString>{QString::fromStdString(chat)});
        // The real move runs in the background, so the test waits until no entry is removing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tune.removing().isEmpty(); }, 20'000));
        EXPECT_EQ(tune.removalMessage(),
                  QString::fromStdString(chat + " was not moved to the Trash: it has changed since it was listed."));
        EXPECT_EQ(labels(tune.agents()), (std::vector<QString>{"Chat", "Notes", "Sys"}));
        EXPECT_TRUE(fs::exists(chat));
        EXPECT_TRUE(fs::exists(user + "/chat.listed"));
        EXPECT_TRUE(fs::exists(user + "/notes.desktop"));
        // Nothing reached the Trash under the overridden data home.
        EXPECT_FALSE(fs::exists(data + "/Trash/files/chat.desktop"));
    }
    qputenv("XDG_DATA_HOME", savedData);
    fs::remove_all(user);
    fs::remove_all(data);
}
