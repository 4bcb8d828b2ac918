/*
 * Tests ParallelWalker and ScanEngine. A walker is built with a worker count and the sinks it adds
 * into, run over root Work items, and checked through its counters, its progress messages and test
 * hooks that fire as each folder is entered. WalkFixture owns one set of sinks per walk. The
 * ProgressTree suite shares one tree of 30,000 files to check progress pacing, ending the stream
 * and cancelling. The last tests check how the worker count is drawn from TOLM_WORKERS and the
 * processor count.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/common/TestHooks.h"
#include "engine/survey/ParallelWalker.h"
#include "engine/survey/ScanEngine.h"
#include "support/TempTree.h"

namespace tolm::engine {
namespace {

using test::TempTree;

// Everything a walker adds into, for one walk.
struct WalkFixture {
    InodeDeduper deduper;
    ScanCounters counters;
    CancelFlag cancel;
    std::vector<ScanUpdate> messages;
    std::mutex lock;
    // Workers may send from several threads, so appends are guarded by lock; the lambda captures
    // this, so the fixture must stay where it was built.
    UpdateStream stream{[this](ScanUpdate&& u) {
        std::lock_guard guard(lock);
        messages.push_back(std::move(u));
    }};
    TopFilesCollector topFiles;
    TypeAggregator types;
    DiskImageCollector diskImages;

    ParallelWalker::Sinks sinks() { return {deduper, counters, cancel, stream, topFiles, types, diskImages}; }
    ParallelWalker::Work rootWork(const std::string& path, const std::shared_ptr<FSNode>& node) {
        struct stat st;
        ::stat(path.c_str(), &st);
        // A root's Work: its node, path, depth 0, the device stat reports for it, and no parent.
        return ParallelWalker::Work{node, path, 0, st.st_dev, nullptr};
    }
};

TEST(ParallelWalkerTest, NoWorkStartsNoThread) {
    WalkFixture f;
    ParallelWalker walker(8, f.sinks());
    // With no roots, run returns without starting any worker.
    walker.run({});
    EXPECT_EQ(walker.startedWorkers(), 0);
}

TEST(ParallelWalkerTest, FoldersBelowDepthSixStayWithTheThreadThatFoundThem) {
    TempTree tree;
    // Two chains, d1..d9, with a sibling at every level so the stack has work.
    std::string chain;
    for (int depth = 1; depth <= 9; ++depth) {
        chain += (chain.empty() ? "" : "/") + std::string("d") + std::to_string(depth);
        tree.file(chain + "/f", 1);
        tree.dir(chain + "-sibling");
    }
    WalkFixture f;
    std::mutex lock;
    // Each folder is recorded with whether it came from the shared stack and which thread entered
    // it.
    std::map<std::string, std::pair<bool, std::thread::id>> seen;  // relative path -> (from stack, thread)
    ParallelWalker walker(4, f.sinks());
    const std::string base = tree.path();
    const ScopedTestHooks hooks({.enteringFolder = [&](const EnteredFolder& entered) {
        std::lock_guard guard(lock);
        seen[std::string(entered.folder.substr(base.size()))] = {entered.fromSharedStack, std::this_thread::get_id()};
    }});
    auto node = std::make_shared<FSNode>();
    node->name = base;
    walker.run({f.rootWork(base, node)});

    // Depth is the number of '/' in the path below base, so the root is 0 and d1 is 1.
    auto depthOf = [](const std::string& relative) {
        return static_cast<int>(std::count(relative.begin(), relative.end(), '/'));
    };
    // The root, the nine chain folders and the nine siblings are each entered once.
    ASSERT_EQ(seen.size(), 1u + 9u + 9u);
    std::string fifth;
    for (const auto& [relative, how] : seen) {
        const int depth = depthOf(relative);
        EXPECT_EQ(how.first, depth < ParallelWalker::kParallelDepth) << relative;
        if (depth == 5 && relative.find("sibling") == std::string::npos) fifth = relative;
    }
    // The sixth level and everything below it are read by the thread that read the fifth.
    ASSERT_FALSE(fifth.empty());
    const auto finder = seen.at(fifth).second;
    for (const auto& [relative, how] : seen) {
        // Folders at depth 6 or more under the fifth chain folder, siblings included, must be
        // entered by the thread that read the fifth.
        if (depthOf(relative) >= 6 && relative.rfind(fifth + "/", 0) == 0) {
            EXPECT_EQ(how.second, finder) << relative;
        }
    }
    EXPECT_EQ(f.counters.snapshot().dirs, 19);
    EXPECT_EQ(f.counters.snapshot().files, 9);
}

TEST(ParallelWalkerTest, FewDescriptorsStillReadEveryFolder) {
    // Subfolders are opened relative to their open parent while descriptors
    // allow; past the limit they are opened by path, with the same result.
    TempTree tree;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) tree.file("a" + std::to_string(i) + "/b" + std::to_string(j) + "/f", 1);
    }
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit tight = saved;
    // A limit of 40 descriptors is far below the 421 folders in the tree, so not every parent can
    // stay open while its subfolders are read.
    tight.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    WalkFixture f;
    {
        ParallelWalker walker(4, f.sinks());
        auto node = std::make_shared<FSNode>();
        walker.run({f.rootWork(tree.path(), node)});
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // The root, 20 and 400 folders, 400 files, and none blocked, because the fallback opening by
    // path reaches every folder.
    EXPECT_EQ(f.counters.snapshot().dirs, 1 + 20 + 400);
    EXPECT_EQ(f.counters.snapshot().files, 400);
    EXPECT_EQ(f.counters.snapshot().blocked, 0);
}

TEST(ParallelWalkerTest, AFolderSwappedForALinkIsNotFollowed) {
    // Below the root, folders are opened relative to their parent without
    // following links: a link that replaced a listed folder is never entered.
    TempTree tree;
    tree.file("outside/secret", 5000);
    tree.dir("root/sub");
    WalkFixture f;
    ParallelWalker walker(1, f.sinks());
    const std::string sub = tree.path("root/sub");
    const ScopedTestHooks hooks({.enteringFolder = [&](const EnteredFolder& entered) {
        // When the walker is about to enter sub, the folder is replaced by a link to outside, so
        // the open that follows meets a link.
        if (entered.folder == sub) {
            ::rmdir(sub.c_str());
            tree.symlink(tree.path("outside"), "root/sub");
        }
    }});
    auto node = std::make_shared<FSNode>();
    walker.run({f.rootWork(tree.path("root"), node)});
    // The swapped folder counts as blocked, and the 5000-byte secret behind the link is never
    // counted.
    EXPECT_EQ(f.counters.snapshot().blocked, 1);
    EXPECT_EQ(f.counters.snapshot().files, 0);
}

TEST(ParallelWalkerTest, WorkersCarryTheirNames) {
    TempTree tree;
    for (int i = 0; i < 20; ++i) tree.dir("d" + std::to_string(i));
    WalkFixture f;
    std::mutex lock;
    std::set<std::string> names;
    ParallelWalker walker(3, f.sinks());
    const ScopedTestHooks hooks({.enteringFolder = [&](const EnteredFolder&) {
        char name[16] = {};
        // Thread names on Linux fit in 16 bytes including the terminator; with three workers, only
        // w0 to w2 may appear.
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard guard(lock);
        names.insert(name);
    }});
    auto node = std::make_shared<FSNode>();
    walker.run({f.rootWork(tree.path(), node)});
    EXPECT_EQ(walker.startedWorkers(), 3);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_TRUE(name == "tolm.scan.w0" || name == "tolm.scan.w1" || name == "tolm.scan.w2") << name;
    }
}

TEST(ParallelWalkerTest, WorkersRunNicerThanTheThreadThatStartedThem) {
    // The window's thread must win the processor from a walk that keeps
    // every core busy.
    TempTree tree;
    for (int i = 0; i < 20; ++i) tree.dir("d" + std::to_string(i));
    WalkFixture f;
    std::mutex lock;
    std::set<int> niceness;
    ParallelWalker walker(3, f.sinks());
    const ScopedTestHooks hooks({.enteringFolder = [&](const EnteredFolder&) {
        const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        std::lock_guard guard(lock);
        niceness.insert(nice);
    }});
    const int own = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    auto node = std::make_shared<FSNode>();
    walker.run({f.rootWork(tree.path(), node)});
    // Every folder is entered at one niceness: the starting thread's plus kWorkerNice, capped at
    // 19, the highest niceness Linux allows.
    EXPECT_EQ(niceness, std::set<int>{std::min(own + ParallelWalker::kWorkerNice, 19)});
    // getpriority with a thread id reads per-thread values on Linux, so the calling thread's own
    // niceness must be unchanged.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())), own);
}

// 30,000 files in 300 folders of 100, below one root.
class ProgressTree : public ::testing::Test {
protected:
    // Built once for the suite and freed in TearDownTestSuite: folders f0..f299 holding 100 empty
    // files each, as progress bytes of 0 show.
    static void SetUpTestSuite() {
        s_tree = new TempTree();
        for (int d = 0; d < 300; ++d) {
            for (int i = 0; i < 100; ++i) s_tree->file("f" + std::to_string(d) + "/" + std::to_string(i));
        }
    }
    static void TearDownTestSuite() {
        delete s_tree;
        s_tree = nullptr;
    }
    static TempTree* s_tree;
};
TempTree* ProgressTree::s_tree = nullptr;

TEST_F(ProgressTree, FirstProgressComesWithTheFolderThatReachesTwentyThousand) {
    WalkFixture f;
    ParallelWalker walker(4, f.sinks());
    auto node = std::make_shared<FSNode>();
    walker.run({f.rootWork(s_tree->path(), node)});

    // The root counts 1, every folder 101: the 199th folder brings the count
    // to 20,100; 30,301 entries in all make no second message.
    ASSERT_EQ(f.messages.size(), 1u);
    // std::get throws if the single message is not a Progress, failing the test.
    const auto& progress = std::get<ScanUpdate::Progress>(f.messages[0].value);
    EXPECT_EQ(progress.scanned, 199 * 100 + 200);
    EXPECT_EQ(progress.bytes, 0);
    // currentPath names one of the leaf folders, whichever was being read when the count was
    // reached.
    EXPECT_EQ(progress.currentPath.rfind(s_tree->path() + "/f", 0), 0u) << progress.currentPath;
    EXPECT_EQ(f.counters.snapshot().files, 30000);
    EXPECT_EQ(f.counters.snapshot().dirs, 301);
}

TEST_F(ProgressTree, EndingTheStreamMidWalkStopsMessagesAndTheEngine) {
    std::mutex lock;
    std::condition_variable firstSeen;
    int delivered = 0;
    int afterEnd = 0;
    std::shared_ptr<UpdateStream> stream;
    stream = std::make_shared<UpdateStream>([&](ScanUpdate&&) {
        std::lock_guard guard(lock);
        // Any message that arrives after isFinished reports true is counted apart, so it can be
        // checked that none arrive.
        if (stream->isFinished()) ++afterEnd;
        ++delivered;
        firstSeen.notify_all();
    });
    // start runs the survey on its own thread; the test waits for the first message before ending
    // the stream.
    auto engine = ScanEngine::start(stream, {s_tree->path()});
    {
        std::unique_lock guard(lock);
        firstSeen.wait(guard, [&] { return delivered > 0; });
    }
    stream->finish();  // the consumer goes away
    const int atEnd = delivered;
    engine->wait();  // the survey's thread ends
    std::lock_guard guard(lock);
    // No message may arrive between finish and the end of the join.
    EXPECT_EQ(delivered, atEnd);
    EXPECT_EQ(afterEnd, 0);
}

TEST_F(ProgressTree, EndingTheStreamFromInsideTheReceiverCancelsTheWalk) {
    int delivered = 0;
    std::shared_ptr<UpdateStream> stream;
    // The receiver ends the stream during the first message; the stream delivers messages one at a
    // time, so the plain counter is not raced.
    stream = std::make_shared<UpdateStream>([&](ScanUpdate&&) {
        ++delivered;  // serialised by the stream
        stream->finish();
    });
    CancelFlag cancel;
    // Ending the stream raises the flag the walk watches, so runScan, which runs on the calling
    // thread with 2 workers, returns early.
    stream->setOnTermination([&cancel] { cancel.raise(); });
    ScanEngine::runScan(*stream, {s_tree->path()}, cancel, 2);
    EXPECT_EQ(delivered, 1);  // the first progress message only
    EXPECT_TRUE(cancel.isRaised());
}

TEST_F(ProgressTree, CancelledWalkSkipsFoldersWithoutCountingThemBlocked) {
    WalkFixture f;
    // Raised before run, so even the root is skipped: nothing is counted as a folder or as
    // blocked, and no children are attached.
    f.cancel.raise();
    ParallelWalker walker(4, f.sinks());
    auto node = std::make_shared<FSNode>();
    walker.run({f.rootWork(s_tree->path(), node)});
    EXPECT_EQ(f.counters.snapshot().dirs, 0);
    EXPECT_EQ(f.counters.snapshot().blocked, 0);
    EXPECT_TRUE(node->children.empty());
}

TEST_F(ProgressTree, DroppingTheEngineCancelsAndJoins) {
    std::atomic<int> delivered{0};
    auto stream = std::make_shared<UpdateStream>([&](ScanUpdate&&) { ++delivered; });
    {
        auto engine = ScanEngine::start(stream, {s_tree->path()});
    }  // dropped at once: the stream ends, the thread is joined
    EXPECT_TRUE(stream->isFinished());
    const int atDrop = delivered.load();
    EXPECT_FALSE(stream->send(ScanUpdate{ScanUpdate::Blocked{1}}));
    EXPECT_EQ(delivered.load(), atDrop);
}

TEST(ScanEngineWorkersTest, WorkerCountTable) {
    struct Case {
        const char* value;
        long processors;
        std::int64_t workers;
    };
    // A value of decimal digits with an optional leading '+' gives that count, capped at 256;
    // zero, negatives, spaces, decimals, hex and values beyond the int64 range fall back as if
    // unset. Unset gives processors × 1.5, at least 4 and at most 256: 8 gives 12, 10 gives 15, 1
    // to 3 give 4, and 200 gives 256.
    const Case cases[] = {
        {"3", 8, 3},
        {"+3", 8, 3},
        {"0", 8, 12},
        {"-2", 8, 12},
        {"-0", 8, 12},
        {"word", 8, 12},
        {" 3", 8, 12},
        {"3 ", 8, 12},
        {"", 8, 12},
        {"+", 8, 12},
        {"3.5", 8, 12},
        {"0x10", 8, 12},
        {"1", 8, 1},
        {"256", 8, 256},
        {"257", 8, 256},
        {"100000", 8, 256},
        {"9223372036854775807", 8, 256},
        {"9223372036854775808", 8, 12},
        {nullptr, 2, 4},
        {nullptr, 8, 12},
        {nullptr, 10, 15},
        {nullptr, 1, 4},
        {nullptr, 3, 4},
        {nullptr, 200, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanEngine::workerCountFor(c.value, c.processors), c.workers)
            << (c.value ? c.value : "(unset)") << " with " << c.processors << " processors";
    }
}

TEST(ScanEngineWorkersTest, EnvironmentIsReadPerSurvey) {
    ::setenv("TOLM_WORKERS", "+7", 1);
    EXPECT_EQ(ScanEngine::defaultWorkerCount(), 7);
    ::unsetenv("TOLM_WORKERS");
    EXPECT_GE(ScanEngine::defaultWorkerCount(), 4);
}

}  // namespace
}  // namespace tolm::engine
