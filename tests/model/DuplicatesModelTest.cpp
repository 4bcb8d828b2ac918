#include "model/DuplicatesModel.h"

#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "ModelTestSupport.h"
#include "RecordingTrash.h"
#include "engine/common/PathText.h"
#include "engine/removal/Trash.h"
#include "model/Removal.h"
#include "support/Gate.h"
#include "support/ModelTestAccess.h"
#include "support/TrashContents.h"

using tolm::model::DuplicatesModelTestAccess;

using namespace tolm::model;
using namespace tolm::model::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tolm::engine::CancelFlag;
using tolm::engine::CopyState;
using tolm::engine::DuplicateCopy;
using tolm::test::trashedNames;

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Rewrites a file in place, its modification time a second later than it
// was (timestamps are coarse: a rewrite right after the scan could otherwise
// keep the time the scan recorded).
void rewriteLater(const std::string& path, const std::string& bytes) {
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    writeFile(path, bytes);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Puts a new file with the same bytes in place of the old one.
void replaceFile(const std::string& path, const std::string& bytes) {
    writeFile(path + ".new", bytes);
    fs::rename(path + ".new", path);
}

DuplicateGroup group(const std::string& name, qint64 size, int copies) {
    DuplicateGroup g;
    g.hash = name + "-" + std::to_string(size);
    g.size = size;
    for (int i = 0; i < copies; ++i) g.copies.push_back(DuplicateCopy{"/fake/" + name + std::to_string(i), {}, {}});
    return g;
}

// Keeps the set's first copy and waits until the others have been checked
// and moved.
void keepFirstAndWait(DuplicatesModel& model, const std::string& hash) {
    QSignalSpy moving(&model, &DuplicatesModel::movingChanged);
    model.keepFirstTrashRest(hash);
    if (model.moving()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.moving(); }, 10'000));
    }
}

class DuplicatesModelTest : public FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        makeFiles("files");
    }

    // a, b and c alike, and one other file of the same size, in a new folder.
    void makeFiles(const std::string& folder) {
        m_root = dataHome() + "/" + folder;
        for (const char* name : {"a", "b", "c"}) writeFile(m_root + "/" + name, "the same bytes");
        writeFile(m_root + "/other", "something else");
    }

    // Scans the files folder and waits for the result.
    void scanAndWait(DuplicatesModel& model) {
        QSignalSpy done(&model, &DuplicatesModel::loadingChanged);
        model.scan({m_root});
        ASSERT_TRUE(model.loading());
        ASSERT_TRUE(done.wait(10'000));
        ASSERT_FALSE(model.loading());
    }

    std::string path(const char* name) const { return m_root + "/" + name; }

    // A backend with the real finder (every size counts) and the real checks,
    // moving through the application's one removal path (on its background
    // thread, under its rules) into the test's own Trash. `failing` paths
    // fail to move; afterMove runs on the removal's thread after each move.
    DuplicatesModel::Backend realBackend(std::vector<std::string>* failing = nullptr,
                                         std::function<void(const std::string&)> afterMove = {}) {
        AppModel::Backend appBackend = inertBackend();
        appBackend.remove = [failing, afterMove](const tolm::engine::ListedItem& listed, RemovalMode mode,
                                                 const RemovalRules& rules) {
            const std::string& path = listed.path;
            if (failing && std::find(failing->begin(), failing->end(), path) != failing->end()) {
                tolm::engine::RemovalOutcome outcome;
                outcome.path = path;
                outcome.error = EACCES;
                outcome.message = "Couldn't move " + path + " to the Trash: Permission denied";
                return outcome;
            }
            tolm::engine::RemovalOutcome outcome = tolm::engine::removeItem(listed, mode, rules);
            if (afterMove) afterMove(path);
            return outcome;
        };
        AppModel* app = m_apps.emplace_back(std::make_unique<AppModel>(appBackend)).get();
        DuplicatesModel::Backend backend =
            DuplicatesModel::Backend::system(tolm::test::tempHome(), [app](std::vector<tolm::engine::ListedItem> items,
                                                                           std::vector<tolm::engine::Anchor> anchors,
                                                                           RemovalDone done, RemovalPrecheck precheck) {
                app->removeInBackground(std::move(items), RemovalMode::trash, std::move(anchors), app, std::move(done),
                                        std::move(precheck));
            });
        backend.removals = &AppModelTestAccess::removals(*app);
        backend.find = [](const std::vector<std::string>& roots, const CancelFlag& cancel) {
            tolm::engine::DuplicateSearch search;
            search.roots = roots;
            search.cancel = &cancel;
            return tolm::engine::findDuplicates(search);
        };
        return backend;
    }

    std::string m_root;
    // The application models the backends move through; they outlive the
    // test's duplicates models.
    std::vector<std::unique_ptr<AppModel>> m_apps;
};

}  // namespace

TEST_F(DuplicatesModelTest, ScanShowsLoadingAtOnceThenTheGroups) {
    DuplicatesModel model(realBackend());
    EXPECT_FALSE(model.hasScanned());
    EXPECT_FALSE(model.loading());
    QSignalSpy groups(&model, &DuplicatesModel::groupsChanged);
    QSignalSpy loading(&model, &DuplicatesModel::loadingChanged);
    scanAndWait(model);
    EXPECT_TRUE(model.hasScanned());
    ASSERT_EQ(model.groups().size(), 1u);
    EXPECT_THAT(model.groups()[0].paths(), ElementsAre(path("a"), path("b"), path("c")));
    EXPECT_EQ(model.recoverable(), 2 * 14);
    EXPECT_EQ(groups.count(), 1);
    EXPECT_EQ(loading.count(), 2);  // on, then off after the groups
}

TEST_F(DuplicatesModelTest, ASecondScanStartsNothingWhileRunningOrHoldingGroups) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> calls{0};
    DuplicatesModel::Backend backend = realBackend();
    backend.changeTime = nullptr;  // a made-up set: nothing on disk
    backend.find = [&](const std::vector<std::string>&, const CancelFlag&) {
        ++calls;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        return std::vector<DuplicateGroup>{group("x", 10, 2)};
    };
    DuplicatesModel model(backend);
    QSignalSpy done(&model, &DuplicatesModel::loadingChanged);
    model.scan({m_root});
    model.scan({m_root});
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(done.wait(10'000));  // loading off
    model.scan({m_root});
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(model.groups().size(), 1u);
}

TEST_F(DuplicatesModelTest, RecoverableFollowsTheHandledSets) {
    DuplicatesModel::Backend backend = realBackend();
    // Sets of made-up paths: nothing on disk to check or compare.
    backend.check = [](const DuplicateCopy&, std::int64_t) { return CopyState::same; };
    backend.changeTime = nullptr;
    backend.compare = nullptr;
    RecordingTrash trash;  // every copy moves, at once
    backend.trash = trash.trash();
    backend.removals = &trash.removals;
    DuplicatesModel model(backend);
    DuplicatesModelTestAccess::setGroups(model, {group("ten", 10'000'000, 2), group("five", 5'000'000, 3)});
    EXPECT_EQ(model.recoverable(), 20'000'000);
    keepFirstAndWait(model, "five-5000000");
    ASSERT_EQ(model.groups().size(), 1u);
    EXPECT_EQ(model.recoverable(), 10'000'000);
    EXPECT_TRUE(model.message().isEmpty());
}

TEST_F(DuplicatesModelTest, KeepFirstTrashRestMovesTheCopiesIntoTheTrash) {
    DuplicatesModel model(realBackend());
    scanAndWait(model);
    QSignalSpy groups(&model, &DuplicatesModel::groupsChanged);
    keepFirstAndWait(model, model.groups().at(0).hash);
    EXPECT_THAT(model.groups(), IsEmpty());
    EXPECT_EQ(groups.count(), 1);
    EXPECT_TRUE(fs::exists(path("a")));
    EXPECT_FALSE(fs::exists(path("b")));
    EXPECT_FALSE(fs::exists(path("c")));
    EXPECT_THAT(trashedNames(), ElementsAre("b", "c"));
    EXPECT_TRUE(model.message().isEmpty());
}

// The removal's stop flag reaches the byte compare; a compare it cut short
// (a quit) lets the copy stay, and judges nothing: the copy is neither
// skipped as changed nor held back.
TEST_F(DuplicatesModelTest, ACompareStoppedByAQuitMovesNothingAndJudgesNothing) {
    DuplicatesModel::Backend backend = realBackend();
    DuplicatesModel model(backend);
    scanAndWait(model);
    ASSERT_EQ(model.groups().size(), 1u);
    const DuplicateGroup found = model.groups().front();
    const CancelFlag* given = nullptr;
    CopyChecks checks = backend;
    checks.compare = [&](const DuplicateCopy&, const DuplicateCopy&, std::int64_t, const CancelFlag* stop) {
        given = stop;
        return tolm::engine::ContentMatch::stopped;
    };
    auto verdicts = std::make_shared<CopyVerdicts>();
    const RemovalPrecheck precheck = duplicatePrecheck(checks, found, path("a"), {}, verdicts);

    CancelFlag quitting;
    const std::optional<tolm::engine::RemovalOutcome> outcome =
        precheck({path("b"), found.copies.at(1).identity()}, &quitting);
    EXPECT_EQ(given, &quitting);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->removed());
    EXPECT_EQ(outcome->error, ECANCELED);
    EXPECT_EQ(outcome->message, path("b") + " was not moved to the Trash: Tolm is quitting.");
    EXPECT_THAT(verdicts->stale, IsEmpty());
    EXPECT_THAT(verdicts->heldBack, IsEmpty());
    EXPECT_EQ(verdicts->kept, CopyState::same);
    EXPECT_TRUE(fs::exists(path("b")));
}

TEST_F(DuplicatesModelTest, AKeptFileChangedAfterTheScanMovesNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"rewritten", [](const std::string& p) { rewriteLater(p, "other content!"); },
         "Nothing was moved: \u201Ca\u201D changed since the scan."},
        {"replaced by equal bytes", [](const std::string& p) { replaceFile(p, "the same bytes"); },
         "Nothing was moved: \u201Ca\u201D changed since the scan."},
        {"removed", [](const std::string& p) { fs::remove(p); },
         "Nothing was moved: \u201Ca\u201D is no longer there."},
        {"replaced by a link",
         [this](const std::string& p) {
             fs::remove(p);
             fs::create_symlink(path("b"), p);
         },
         "Nothing was moved: \u201Ca\u201D changed since the scan."},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFiles("case" + std::to_string(folder++));
        DuplicatesModel model(realBackend());
        scanAndWait(model);
        c.change(path("a"));
        keepFirstAndWait(model, model.groups().at(0).hash);
        // The kept copy is no copy any more: it leaves the set; b and c still are one.
        ASSERT_EQ(model.groups().size(), 1u);
        EXPECT_THAT(model.groups()[0].paths(), ElementsAre(path("b"), path("c")));
        EXPECT_EQ(model.recoverable(), 14);
        EXPECT_TRUE(fs::exists(path("b")));
        EXPECT_TRUE(fs::exists(path("c")));
        EXPECT_THAT(trashedNames(), IsEmpty());
        EXPECT_EQ(model.message(), QString::fromUtf8(c.message));
    }
}

TEST_F(DuplicatesModelTest, ACopyThatFailsToMoveStaysListed) {
    std::vector<std::string> failing{path("c")};
    DuplicatesModel model(realBackend(&failing));
    scanAndWait(model);
    keepFirstAndWait(model, model.groups().at(0).hash);
    ASSERT_EQ(model.groups().size(), 1u);
    EXPECT_THAT(model.groups()[0].paths(), ElementsAre(path("a"), path("c")));
    EXPECT_EQ(model.recoverable(), 14);
    EXPECT_THAT(trashedNames(), ElementsAre("b"));
    // The removal path's own line: the copy's whole path (copies share their
    // names) and the reason, said once.
    EXPECT_EQ(model.message(),
              QString::fromStdString("Couldn't move " + path("c") + " to the Trash: Permission denied"));
}

// A copy gone or changed since the scan is skipped and leaves its set; a
// set of one leaves the list, and the header's figure drops with it.
TEST_F(DuplicatesModelTest, AChangedOrGoneCopyLeavesItsSet) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        const char* message;
        std::vector<std::string> failing;  // names whose move fails
        std::vector<std::string> left;     // the set's copies afterwards; empty: the set left the list
    };
    const Case cases[] = {
        {"rewritten",
         [](const std::string& p) { rewriteLater(p, "changed bytes!"); },
         "Skipped \u201Cb\u201D: it changed since the scan.",
         {},
         {}},
        {"removed",
         [](const std::string& p) { fs::remove(p); },
         "Skipped \u201Cb\u201D: it is no longer there.",
         {},
         {}},
        {"replaced by equal bytes",
         [](const std::string& p) { replaceFile(p, "the same bytes"); },
         "Skipped \u201Cb\u201D: it changed since the scan.",
         {},
         {}},
        {"rewritten, and the other copy fails to move",
         [](const std::string& p) { rewriteLater(p, "changed bytes!"); },
         nullptr,
         {"c"},
         {"a", "c"}},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFiles("stale" + std::to_string(folder++));
        std::vector<std::string> failing;
        for (const std::string& name : c.failing) failing.push_back(path(name.c_str()));
        DuplicatesModel model(realBackend(&failing));
        scanAndWait(model);
        ASSERT_EQ(model.recoverable(), 28);
        c.change(path("b"));
        keepFirstAndWait(model, model.groups().at(0).hash);
        if (c.left.empty()) {
            EXPECT_THAT(model.groups(), IsEmpty());
            EXPECT_EQ(model.recoverable(), 0);
            EXPECT_FALSE(fs::exists(path("c")));
        } else {
            ASSERT_EQ(model.groups().size(), 1u);
            std::vector<std::string> left;
            for (const std::string& name : c.left) left.push_back(path(name.c_str()));
            EXPECT_EQ(model.groups()[0].paths(), left);
            EXPECT_EQ(model.recoverable(), 14);
        }
        EXPECT_TRUE(fs::exists(path("a")));
        if (c.message) {
            EXPECT_EQ(model.message(), QString::fromUtf8(c.message));
        }
        // What was skipped was never moved.
        EXPECT_EQ(fs::exists(path("b")), std::string(c.name) != "removed");
    }
}

// A copy rewritten in place with other bytes of the same length, its
// modification time put back: its change time gives it away, and where a
// file system keeps no change time, its bytes do.
TEST_F(DuplicatesModelTest, ASameSizeSameTimeChangedCopyIsRefused) {
    for (const bool changeTimes : {true, false}) {
        SCOPED_TRACE(changeTimes ? "change times compared" : "only the bytes compared");
        makeFiles(changeTimes ? "ctime" : "bytes");
        DuplicatesModel::Backend backend = realBackend();
        if (!changeTimes) backend.changeTime = nullptr;
        DuplicatesModel model(backend);
        scanAndWait(model);
        struct stat before;
        ASSERT_EQ(lstat(path("b").c_str(), &before), 0);
        writeFile(path("b"), "the SAME bytes");
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path("b").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

        keepFirstAndWait(model, model.groups().at(0).hash);
        EXPECT_TRUE(fs::exists(path("b")));
        EXPECT_FALSE(fs::exists(path("c")));
        EXPECT_EQ(model.message(), QString::fromUtf8("Skipped \u201Cb\u201D: it changed since the scan."));
        EXPECT_THAT(model.groups(), IsEmpty());
    }
}

TEST_F(DuplicatesModelTest, DestroyingTheModelStopsTheScan) {
    std::atomic<bool> sawCancel{false};
    tolm::test::Gate started;  // opened by the scan
    DuplicatesModel::Backend backend = realBackend();
    backend.find = [&](const std::vector<std::string>&, const CancelFlag& cancel) {
        started.open();
        // Stands for hashing that would take far longer than the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!cancel.isRaised() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sawCancel = cancel.isRaised();
        return std::vector<DuplicateGroup>{};
    };
    {
        DuplicatesModel model(backend);
        model.scan({m_root});
        started.wait();
    }
    EXPECT_TRUE(sawCancel.load());
}

// Comparing every byte of every copy takes as long as reading them: it runs
// in the background, the call returns at once, and a second request made
// while it runs is ignored rather than checking and moving the set twice.
TEST_F(DuplicatesModelTest, TheChecksBeforeAMoveRunInTheBackground) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> compared{0};
    std::atomic<bool> onMainThread{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    DuplicatesModel::Backend backend = realBackend();
    backend.compare = [&, compare = backend.compare](const DuplicateCopy& kept, const DuplicateCopy& copy,
                                                     std::int64_t size, const CancelFlag* stop) {
        if (std::this_thread::get_id() == mainThread) onMainThread = true;
        ++compared;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        return compare(kept, copy, size, stop);
    };
    DuplicatesModel model(backend);
    scanAndWait(model);
    const std::string hash = model.groups().at(0).hash;
    QSignalSpy moving(&model, &DuplicatesModel::movingChanged);
    model.keepFirstTrashRest(hash);
    EXPECT_TRUE(model.moving());
    ASSERT_TRUE(QTest::qWaitFor([&] { return compared.load() == 1; }, 10'000));
    model.keepFirstTrashRest(hash);  // ignored: the first request still runs
    EXPECT_TRUE(fs::exists(path("b")));
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.moving(); }, 10'000));
    EXPECT_EQ(moving.count(), 2);
    EXPECT_EQ(compared.load(), 2);  // b and c, once each
    EXPECT_FALSE(onMainThread.load());
    EXPECT_THAT(trashedNames(), ElementsAre("b", "c"));
    EXPECT_THAT(model.groups(), IsEmpty());
}

// A copy edited while the copy before it goes is no copy any more when its
// own turn comes: it stays, and the user is told. Once the copy kept is
// edited, nothing more goes.
TEST_F(DuplicatesModelTest, ACopyEditedWhileAnotherMovesStays) {
    struct Case {
        const char* name;
        const char* edited;  // rewritten right after b moved
        const char* message;
    };
    const Case cases[] = {
        {"the next copy", "c", "Skipped \u201Cc\u201D: it changed since the scan."},
        {"the copy kept", "a", "Nothing more was moved: \u201Ca\u201D changed since the scan."},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFiles("edited" + std::to_string(folder++));
        const std::string edited = path(c.edited);
        const std::string first = path("b");
        DuplicatesModel model(realBackend(nullptr, [&](const std::string& moved) {
            if (moved == first) rewriteLater(edited, "edited bytes!");
        }));
        scanAndWait(model);
        keepFirstAndWait(model, model.groups().at(0).hash);
        EXPECT_TRUE(fs::exists(path("a")));
        EXPECT_TRUE(fs::exists(path("c")));
        EXPECT_FALSE(fs::exists(path("b")));
        EXPECT_EQ(model.message(), QString::fromUtf8(c.message));
        // b went; the edited file left the set, and a set of one is no set.
        EXPECT_THAT(model.groups(), IsEmpty());
        EXPECT_EQ(model.recoverable(), 0);
    }
}

// The copies go to the removal path named by what was hashed (device and
// inode) with the folders the scan was taken under; the set is busy, and
// nothing in the list or the figures changes, until the outcome is in. Another
// set may go meanwhile; the busy one is not asked for twice.
TEST_F(DuplicatesModelTest, ASetIsBusyUntilItsOutcomeAndChangesOnlyThen) {
    writeFile(path("x1"), "other bytes, longer");
    writeFile(path("x2"), "other bytes, longer");
    RecordingTrash trash;
    trash.hold = true;
    DuplicatesModel::Backend backend = realBackend();
    backend.trash = trash.trash();
    backend.removals = &trash.removals;
    DuplicatesModel model(backend);
    scanAndWait(model);
    ASSERT_EQ(model.groups().size(), 2u);
    const std::string abc = model.groups()[0].hash;  // a, b, c: more to save
    const std::string xs = model.groups()[1].hash;
    const qint64 recoverable = model.recoverable();
    QSignalSpy moving(&model, &DuplicatesModel::movingChanged);
    QSignalSpy groups(&model, &DuplicatesModel::groupsChanged);

    model.keepFirstTrashRest(abc);
    ASSERT_EQ(trash.calls.size(), 1u);
    const RecordingTrash::Call& call = trash.calls[0];
    EXPECT_EQ(call.items, (std::vector<tolm::engine::ListedItem>{{path("b"), tolm::engine::identityAt(path("b"))},
                                                                 {path("c"), tolm::engine::identityAt(path("c"))}}));
    EXPECT_TRUE(call.items[0].recorded());
    const tolm::engine::Anchor root = tolm::engine::anchorNow(m_root);
    const tolm::engine::Anchor home = tolm::engine::anchorNow(tolm::test::tempHome());
    EXPECT_NE(std::find(call.anchors.begin(), call.anchors.end(), root), call.anchors.end());
    EXPECT_NE(std::find(call.anchors.begin(), call.anchors.end(), home), call.anchors.end());
    EXPECT_TRUE(call.precheck);
    EXPECT_TRUE(model.moving());
    EXPECT_EQ(model.movingSets(), (std::vector<std::string>{abc}));
    EXPECT_EQ(moving.count(), 1);

    model.keepFirstTrashRest(abc);  // busy: not asked for again
    EXPECT_EQ(trash.calls.size(), 1u);
    model.keepFirstTrashRest(xs);  // another set goes meanwhile
    ASSERT_EQ(trash.calls.size(), 2u);
    EXPECT_EQ(model.movingSets(), (std::vector<std::string>{abc, xs}));
    EXPECT_EQ(model.groups().size(), 2u);
    EXPECT_EQ(model.recoverable(), recoverable);
    EXPECT_EQ(groups.count(), 0);

    // Each copy passes its precheck (still a copy) and moves.
    ASSERT_TRUE(trash.answerNext());
    EXPECT_EQ(trash.moved, (std::vector<std::string>{path("b"), path("c")}));
    EXPECT_EQ(model.movingSets(), (std::vector<std::string>{xs}));
    ASSERT_EQ(model.groups().size(), 1u);
    EXPECT_EQ(model.groups()[0].hash, xs);
    ASSERT_TRUE(trash.answerNext());
    EXPECT_FALSE(model.moving());
    EXPECT_THAT(model.groups(), IsEmpty());
    EXPECT_EQ(model.recoverable(), 0);
    EXPECT_TRUE(model.message().isEmpty());
    EXPECT_EQ(moving.count(), 4);  // abc on, xs on, abc off, xs off
}

// Swapped for another file or folder between the copy's compare and its move:
// the removal refuses, says so, and nothing else moves. The row stays.
TEST_F(DuplicatesModelTest, ACopySwappedAfterItsCompareIsRefused) {
    // Each given the scan root.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> swap;
        std::function<std::string(const std::string&)> message;
    };
    const Case cases[] = {
        {"the copy's folder",
         [](const std::string& root) {
             fs::rename(root + "/sub", root + "/sub.old");
             writeFile(root + "/sub/b", "the same bytes");
         },
         [](const std::string& root) {
             return root + "/sub/b was not moved to the Trash: it has changed since it was listed.";
         }},
        {"the scan root",
         [](const std::string& root) {
             fs::rename(root, root + ".old");
             writeFile(root + "/sub/b", "the same bytes");
         },
         [](const std::string& root) {
             return root + "/sub/b was not moved to the Trash: " + root + " has changed since it was listed.";
         }},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root = dataHome() + "/swap" + std::to_string(folder++);
        writeFile(path("keep/a"), "the same bytes");
        writeFile(path("sub/b"), "the same bytes");
        DuplicatesModel::Backend backend = realBackend();
        backend.compare = [&, compare = backend.compare](const DuplicateCopy& kept, const DuplicateCopy& copy,
                                                         std::int64_t size, const CancelFlag* stop) {
            const tolm::engine::ContentMatch match = compare(kept, copy, size, stop);
            c.swap(m_root);
            return match;
        };
        DuplicatesModel model(backend);
        scanAndWait(model);
        ASSERT_EQ(model.groups().size(), 1u);
        keepFirstAndWait(model, model.groups().at(0).hash);
        EXPECT_EQ(model.message().toStdString(), c.message(m_root));
        ASSERT_EQ(model.groups().size(), 1u);
        EXPECT_EQ(model.groups()[0].paths(), (std::vector<std::string>{path("keep/a"), path("sub/b")}));
        EXPECT_THAT(trashedNames(), IsEmpty());
        EXPECT_TRUE(fs::exists(path("sub/b")));
    }
}
