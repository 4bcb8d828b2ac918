// A permanent removal cut short: by a quit, which stops it between entries
// and puts what is left back under its own name; or by the process being
// killed (a log-out), after which the next start or survey puts it back, or
// lists it as reclaimable when its name has been taken meanwhile.

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/common/TestHooks.h"
#include "engine/reclaim/ReclaimCategory.h"
#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/SafeRemoval.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "model/SurveyTree.h"
#include "support/BackgroundIdle.h"
#include "support/FolderHold.h"
#include "support/ManyFiles.h"
#include "support/StagedRemovals.h"
#include "support/TempHome.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
using tolm::test::filesBelow;
using tolm::test::makeFiles;
using tolm::test::stagedIn;
namespace fs = std::filesystem;

namespace {

// Files in Tolm's data folder, its own history aside: what removals leave
// there for a later start.
std::vector<std::string> recordsLeft(const std::string& dataHome) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dataHome + "/Tolm", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().filename() != "history.json") files.push_back(it->path());
    }
    return files;
}

// Removes path for good in a child process, as the application would, and
// once the removal has begun (the item is staged under its hidden name, and
// the child has stopped itself there) sends the child `signal`: SIGKILL is a
// log-out ending the application mid-way, SIGSTOP keeps it alive but still.
// A killed child is reaped; a stopped one is returned for the test to end
// (endChild).
pid_t removeInAChildThen(const std::string& path, int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        const engine::ScopedTestHooks stopHere({.staged = [](const std::string&) { ::raise(SIGSTOP); }});
        engine::RemovalRules rules;
        rules.home = tolm::test::tempHome();
        engine::removeItem(engine::listedNow(path), engine::RemovalMode::permanent, rules);
        ::_exit(0);
    }
    EXPECT_GT(child, 0);
    int status = 0;
    const bool begun = ::waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status);
    if (signal != SIGSTOP) ::kill(child, signal);
    if (signal == SIGKILL) ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(begun) << "the child's removal of " << path << " never began";
    return child;
}

void endChild(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

bool surveyed(AppModel& app, const std::string& root) {
    app.settings().setScanRoots({root});
    app.startScan();
    return QTest::qWaitFor([&] { return app.scanPhase() == AppModel::ScanPhase::finished; }, 60'000) &&
           tolm::test::waitForBackgroundIdle();
}

const engine::Reclaimable* reclaimableAt(const AppModel& app, const std::string& path) {
    for (const engine::Reclaimable& item : app.reclaimables()) {
        if (item.path == path) return &item;
    }
    return nullptr;
}

class CutShortRemoval : public FreshDataHomeAndScratch {};

}  // namespace

// Quitting destroys the model: a permanent removal under way stops between
// entries, and what is left of it is back under its own name, well within a
// second, whichever way the removal was asked for. The removal is held as it
// enters the second of a few parts (FolderHold) and begins no other;
// bench/quit-removing times the same quit on 100,000 entries.
TEST_F(CutShortRemoval, QuittingStopsAPermanentRemovalAndPutsBackWhatIsLeft) {
    constexpr int kParts = 10;
    constexpr int kPartFiles = 20;
    const std::string site = scratch() + "/site";
    const std::string modules = site + "/node_modules";

    struct Way {
        const char* name;
        void (*start)(AppModel& app, const std::string& path, QObject& receiver);
    };
    const Way ways[] = {
        {"the model's removal",
         [](AppModel& app, const std::string& path, QObject& receiver) {
             app.removeInBackground({engine::listedNow(path)}, RemovalMode::permanent, {}, &receiver,
                                    [](std::vector<engine::RemovalOutcome>) {});
         }},
        {"the review sheet's clean-up",
         [](AppModel& app, const std::string& path, QObject&) {
             engine::Reclaimable item = model::test::item(path, 1, "node_modules", engine::ReclaimSafety::regenerates);
             app.modules().cleanup()->cleanupRun().clean({item}, true);
         }},
    };
    for (const Way& way : ways) {
        fs::remove_all(modules);
        for (int part = 0; part < kParts; ++part) {
            makeFiles(modules + "/quit-part" + std::to_string(part), kPartFiles, kPartFiles);
        }
        const long before = filesBelow(modules);
        tolm::test::FolderHold hold("quit-part", 2);
        hold.arm();
        auto app = std::make_unique<AppModel>(systemBackend());
        QObject receiver;
        way.start(*app, modules, receiver);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, 60'000)) << way.name;
        EXPECT_FALSE(stagedIn(site).empty()) << way.name;

        QElapsedTimer clock;
        clock.start();
        app.reset();
        const qint64 elapsed = clock.elapsed();

        EXPECT_LT(elapsed, 5000) << way.name;  // the hold proves where it stopped
        EXPECT_EQ(hold.entered(), 2) << way.name << ": a part begun after the quit";
        EXPECT_TRUE(stagedIn(site).empty()) << way.name;
        ASSERT_TRUE(fs::is_directory(modules)) << way.name;
        // The first part went; nothing of the part it stopped in did.
        EXPECT_EQ(filesBelow(modules), before - kPartFiles) << way.name;
        EXPECT_TRUE(recordsLeft(dataHome()).empty()) << way.name;
    }
}

// The application was killed while it removed a folder for good: the next
// start puts what is left back under the folder's own name.
TEST_F(CutShortRemoval, WhatAKilledRemovalLeftIsPutBackAtTheNextStart) {
    const std::string modules = scratch() + "/site/node_modules";
    makeFiles(modules, 1'000);
    removeInAChildThen(modules, SIGKILL);
    ASSERT_EQ(stagedIn(scratch() + "/site").size(), 1u);
    ASSERT_FALSE(fs::exists(modules));

    AppModel app(systemBackend());
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    EXPECT_TRUE(stagedIn(scratch() + "/site").empty());
    EXPECT_TRUE(fs::is_directory(modules));
    EXPECT_GT(filesBelow(modules), 0);
    EXPECT_TRUE(recordsLeft(dataHome()).empty());
}

// The same when the application already runs: the next survey puts it back,
// and shows it under its own name, not as something to reclaim.
TEST_F(CutShortRemoval, WhatAKilledRemovalLeftIsPutBackAtTheNextSurvey) {
    const std::string modules = scratch() + "/site/node_modules";
    makeFiles(modules, 1'000);
    AppModel app(systemBackend());
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    removeInAChildThen(modules, SIGKILL);
    ASSERT_EQ(stagedIn(scratch() + "/site").size(), 1u);

    ASSERT_TRUE(surveyed(app, scratch()));
    EXPECT_TRUE(stagedIn(scratch() + "/site").empty());
    EXPECT_TRUE(fs::is_directory(modules));
    EXPECT_NE(findNodeByPath(app.root(), modules), nullptr);
    EXPECT_NE(reclaimableAt(app, modules), nullptr);
    for (const engine::Reclaimable& item : app.reclaimables())
        EXPECT_EQ(item.path.find(engine::kStagedNamePrefix), std::string::npos) << item.path;
    EXPECT_TRUE(recordsLeft(dataHome()).empty());
}

// When its own name has been taken meanwhile, what is left stays under the
// hidden name and the survey lists it among the reclaimables, in a category
// of its own that says what it is; removing it the usual way works, and
// leaves the folder that took the name alone.
TEST_F(CutShortRemoval, WithItsNameTakenWhatIsLeftIsListedAndCanBeRemoved) {
    const std::string site = scratch() + "/site";
    const std::string modules = site + "/node_modules";
    makeFiles(modules, 1'000);
    removeInAChildThen(modules, SIGKILL);
    const std::vector<std::string> staged = stagedIn(site);
    ASSERT_EQ(staged.size(), 1u);
    fs::create_directories(modules + "/left-pad");  // a fresh install took the name

    AppModel app(systemBackend());
    ASSERT_TRUE(surveyed(app, scratch()));
    EXPECT_EQ(stagedIn(site), staged);
    const std::string leftOver = site + "/" + staged.front();
    const engine::Reclaimable* listed = reclaimableAt(app, leftOver);
    ASSERT_NE(listed, nullptr);
    const engine::ReclaimCategory* category = engine::findCategory(listed->categoryID);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->id, "cut_short_removal");
    EXPECT_NE(category->displayName.find("cut short"), std::string_view::npos) << category->displayName;
    EXPECT_EQ(listed->safety, engine::ReclaimSafety::review);
    // The hidden name still says what the folder was.
    EXPECT_TRUE(staged.front().ends_with("-node_modules")) << staged.front();

    CleanupRun& cleanup = app.modules().cleanup()->cleanupRun();
    cleanup.clean({*listed}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanup.isCleaning(); }, 60'000));
    ASSERT_EQ(cleanup.lastResults().size(), 1u);
    EXPECT_TRUE(cleanup.lastResults().front().outcome.removed()) << cleanup.lastResults().front().outcome.message;
    EXPECT_TRUE(stagedIn(site).empty());
    EXPECT_TRUE(fs::is_directory(modules + "/left-pad"));

    // Nothing of it stays on record either, once looked at again.
    ASSERT_TRUE(surveyed(app, scratch()));
    EXPECT_TRUE(recordsLeft(dataHome()).empty());
}

// A removal whose process still runs is never touched, nor listed: only
// once that process has ended is what it left put back.
TEST_F(CutShortRemoval, ARemovalWhoseProcessStillRunsIsLeftAlone) {
    const std::string site = scratch() + "/site";
    const std::string modules = site + "/node_modules";
    makeFiles(modules, 1'000);
    const pid_t child = removeInAChildThen(modules, SIGSTOP);
    // The running programs are made up in tests: the child is one of them.
    const std::string running = engine::processRoot() + "/" + std::to_string(child);
    fs::create_directories(running);
    const std::vector<std::string> staged = stagedIn(site);
    ASSERT_EQ(staged.size(), 1u);

    {
        AppModel app(systemBackend());
        ASSERT_TRUE(surveyed(app, scratch()));
        EXPECT_EQ(stagedIn(site), staged);
        EXPECT_FALSE(fs::exists(modules));
        EXPECT_EQ(reclaimableAt(app, site + "/" + staged.front()), nullptr);
    }

    endChild(child);
    fs::remove_all(running);
    AppModel app(systemBackend());
    ASSERT_TRUE(surveyed(app, scratch()));
    EXPECT_TRUE(stagedIn(site).empty());
    EXPECT_TRUE(fs::is_directory(modules));
}

// What a killed removal left goes back wherever its own name is free: in the
// folder where it lies now when that folder was renamed or moved since, its
// record leading to it by its identity. Only where the name really is taken
// is it listed, by the next survey of the same session, with words that say
// what it is. Where no record leads to it (none could be written), it stays
// as it is, an ordinary folder.
TEST_F(CutShortRemoval, WhatAKilledRemovalLeftGoesBackWhereverItsRecordFindsIt) {
    enum class Then { back, listed, stays };
    const struct {
        const char* name;
        const char* folder;  // under the scratch folder, holding site/node_modules
        void (*meanwhile)(const std::string& site);
        Then then;
        const char* in;  // where site is now, under the same folder
    } cases[] = {
        {"its folder renamed", "renamed", [](const std::string& site) { fs::rename(site, site + "-renamed"); },
         Then::back, "site-renamed"},
        {"its folder moved", "moved",
         [](const std::string& site) {
             fs::create_directories(site + "/../elsewhere/deeper");
             fs::rename(site, site + "/../elsewhere/deeper/site");
         },
         Then::back, "elsewhere/deeper/site"},
        {"its name taken", "taken",
         [](const std::string& site) { fs::create_directories(site + "/node_modules/left-pad"); }, Then::listed,
         "site"},
        {"no record", "unrecorded",
         [](const std::string&) {
             for (const std::string& file : tolm::test::stagedRemovalRecordFiles()) fs::remove(file);
         },
         Then::stays, "site"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string site = scratch() + "/" + c.folder + "/site";
        const std::string modules = site + "/node_modules";
        makeFiles(modules, 1'000);
        AppModel app(systemBackend());
        ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
        removeInAChildThen(modules, SIGKILL);
        const std::vector<std::string> staged = stagedIn(site);
        ASSERT_EQ(staged.size(), 1u);
        c.meanwhile(site);

        ASSERT_TRUE(surveyed(app, scratch()));
        const std::string now = scratch() + "/" + c.folder + "/" + c.in;
        const std::string leftOver = now + "/" + staged.front();
        switch (c.then) {
            case Then::back: {
                EXPECT_TRUE(stagedIn(now).empty());
                EXPECT_TRUE(fs::is_directory(now + "/node_modules"));
                EXPECT_GT(filesBelow(now + "/node_modules"), 0);
                EXPECT_NE(findNodeByPath(app.root(), now + "/node_modules"), nullptr);
                const engine::Reclaimable* listed = reclaimableAt(app, now + "/node_modules");
                ASSERT_NE(listed, nullptr);
                EXPECT_EQ(listed->categoryID, "node_modules");
                for (const engine::Reclaimable& item : app.reclaimables())
                    EXPECT_EQ(item.path.find(engine::kStagedNamePrefix), std::string::npos) << item.path;
                EXPECT_TRUE(recordsLeft(dataHome()).empty());
                break;
            }
            case Then::listed: {
                EXPECT_EQ(stagedIn(now), staged);
                const engine::Reclaimable* listed = reclaimableAt(app, leftOver);
                ASSERT_NE(listed, nullptr);
                EXPECT_EQ(listed->categoryID, "cut_short_removal");
                EXPECT_TRUE(fs::is_directory(modules + "/left-pad"));
                break;
            }
            case Then::stays:
                EXPECT_EQ(stagedIn(now), staged);
                EXPECT_FALSE(fs::exists(modules));
                EXPECT_NE(findNodeByPath(app.root(), leftOver), nullptr);
                EXPECT_EQ(reclaimableAt(app, leftOver), nullptr);
                break;
        }
    }
}

// A folder whose name merely looks like a staged one (a cloned repository
// can carry sub/.tolm-removing-2147483647-0-0-.git, whose config names a
// command git would run) is an ordinary folder, whatever process its PID
// names: no survey renames it, none lists it as left from a deletion, and it
// is walked, counted and classified inside like any other folder.
TEST_F(CutShortRemoval, ANameThatOnlyLooksStagedIsAnOrdinaryFolder) {
    const pid_t running = 4242;
    const std::string runningProcess = engine::processRoot() + "/" + std::to_string(running);
    fs::create_directories(runningProcess);
    const struct {
        const char* name;
        pid_t pid;
    } cases[] = {
        {"no process of its PID", 2147483647},
        {"a process of its PID runs", running},
        {"this process's own PID", ::getpid()},
    };
    AppModel app(systemBackend());
    ASSERT_TRUE(tolm::test::waitForBackgroundIdle());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sub = scratch() + "/repo/sub";
        const std::string planted =
            sub + "/" + std::string(engine::kStagedNamePrefix) + std::to_string(c.pid) + "-0-0-.git";
        fs::remove_all(scratch() + "/repo");
        writeFileOfSize(planted + "/config", 64 * 1024);
        writeFileOfSize(planted + "/node_modules/x.js", 64 * 1024);

        for (int survey = 0; survey < 2; ++survey) {
            ASSERT_TRUE(surveyed(app, scratch()));
            EXPECT_TRUE(fs::is_regular_file(planted + "/config"));
            EXPECT_FALSE(fs::exists(sub + "/.git"));
            const AppModel::NodePtr node = findNodeByPath(app.root(), planted);
            EXPECT_NE(node, nullptr);
            if (node) {
                EXPECT_GE(node->size, 2 * 64 * 1024);
                EXPECT_EQ(node->reclaimCategory, nullptr);
            }
            for (const engine::Reclaimable& item : app.reclaimables())
                EXPECT_NE(item.categoryID, "cut_short_removal") << item.path;
            EXPECT_NE(reclaimableAt(app, planted + "/node_modules"), nullptr);
        }
    }
    fs::remove_all(runningProcess);
}

// A deletion of this session that was cut short (here stopped) while
// something else took the item's name: what is left stays under the hidden
// name, and the next survey of the same session lists it, in words that are
// true of it. Once the name is free again, the next survey puts it back.
TEST_F(CutShortRemoval, ThisSessionsOwnLeftOverIsListedThenPutBack) {
    const std::string site = scratch() + "/site";
    const std::string modules = site + "/node_modules";
    makeFiles(modules, 1'000);
    const auto stop = std::make_shared<engine::CancelFlag>();
    const engine::ScopedTestHooks takeTheName({.staged = [&](const std::string&) {
        fs::create_directories(modules + "/left-pad");
        stop->raise();
    }});
    AppModel::Backend backend = systemBackend();
    backend.remove = [stop, remove = backend.remove](const engine::ListedItem& item, RemovalMode mode,
                                                     const RemovalRules& rules) {
        RemovalRules stopped = rules;
        stopped.cancel = stop;
        return remove(item, mode, stopped);
    };
    AppModel app(backend);
    ASSERT_TRUE(surveyed(app, scratch()));
    const std::vector<engine::RemovalOutcome> outcomes =
        removeAndWait(app, {engine::listedNow(modules)}, RemovalMode::permanent);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes.front().removed());
    const std::vector<std::string> staged = stagedIn(site);
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_NE(outcomes.front().message.find("named " + staged.front()), std::string::npos) << outcomes.front().message;

    ASSERT_TRUE(surveyed(app, scratch()));
    const engine::Reclaimable* listed = reclaimableAt(app, site + "/" + staged.front());
    ASSERT_NE(listed, nullptr);
    const engine::ReclaimCategory* category = engine::findCategory(listed->categoryID);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->id, "cut_short_removal");
    EXPECT_EQ(category->note,
              "A deletion of this for good was cut short. What is left lies under a hidden name made from the one "
              "it had, and could not go back under that name.");

    fs::remove_all(modules);
    ASSERT_TRUE(surveyed(app, scratch()));
    EXPECT_TRUE(stagedIn(site).empty());
    EXPECT_EQ(filesBelow(modules), 1'000);
    EXPECT_NE(reclaimableAt(app, modules), nullptr);
    EXPECT_TRUE(recordsLeft(dataHome()).empty());
}
