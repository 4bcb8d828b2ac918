// What a quit may wait for: destroying the application model while the
// Trash is emptied or measured, while a duplicate's bytes are compared right
// before its move, or while a cache's own tool runs, ends well within a
// second, and leaves what it had not done as it was.

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/DuplicateFinder.h"
#include "engine/ItemIdentity.h"
#include "engine/ProcessSnapshot.h"
#include "engine/Reclaimable.h"
#include "engine/Trash.h"
#include "model/AppModel.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/ModuleModels.h"
#include "model/TrashFigures.h"
#include "support/ManyFiles.h"
#include "support/ModelTestAccess.h"
#include "support/ReclaimFixtures.h"
#include "support/TempHome.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;
using tolm::test::filesBelow;
using tolm::test::makeFiles;
namespace fs = std::filesystem;

namespace {

// Seconds of emptying, or of measuring, before a fix: a file to a folder
// (each folder costs more than a file does), a thousand folders to a part.
constexpr int kTrashFiles = 100'000;
constexpr qint64 kBoundMs = 1000;

AppModel::Backend systemBackend() {
    AppModel::Backend backend = AppModel::Backend::system();
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    return backend;
}

// Destroys the model, as a quit does; how long it took, in milliseconds.
qint64 quitTime(std::unique_ptr<AppModel>& app) {
    QElapsedTimer clock;
    clock.start();
    app.reset();
    const qint64 elapsed = clock.elapsed();
    std::printf("    quit took %lld ms\n", static_cast<long long>(elapsed));
    return elapsed;
}

nlink_t linksOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

// Whether this process has path open (the byte compare reads both copies).
bool holdsOpen(const std::string& path) {
    bool found = false;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
            if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path) found = true;
        }
        ::closedir(dir);
    }
    return found;
}

class QuitWait : public FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        m_root = tolm::test::tempHome() + "/quit-" + std::to_string(++s_count);
        fs::create_directories(m_root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
        FreshDataHome::TearDown();
    }

    std::string m_root;
    static inline int s_count = 0;
};

}  // namespace

// A Trash holding a large folder: quitting while it is emptied, or while it
// is measured, does not wait for the rest. Emptying cut short leaves the
// folder, what is left of it, in the Trash with its description, so it can
// still be put back.
TEST_F(QuitWait, QuittingStopsEmptyingOrMeasuringTheTrash) {
    const std::string trash = engine::homeTrashFolder();
    const std::string entry = trash + "/files/big";
    const std::string info = trash + "/info/big.trashinfo";

    struct Way {
        const char* name;
        void (*start)(AppModel& app);
        // Whether the work is under way, from the entry's hard-link count
        // as it was and as it is now.
        bool (*begun)(nlink_t before, nlink_t now);
    };
    const Way ways[] = {
        {"emptying", [](AppModel& app) { app.trashFigures()->empty(); },
         // A subfolder of the entry went.
         [](nlink_t before, nlink_t now) { return now < before; }},
        {"measuring", [](AppModel& app) { app.trashFigures()->refresh(); },
         // The walk gives no sign.
         [](nlink_t, nlink_t) { return true; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (!fs::exists(entry)) {
            for (int part = 0; part < kTrashFiles / 1000; ++part)
                makeFiles(entry + "/p" + std::to_string(part), 1000, 1);
        }
        fs::create_directories(trash + "/info");
        std::ofstream(info) << "[Trash Info]\nPath=" << m_root << "/big\nDeletionDate=2026-12-16T10:00:00\n";
        const long before = filesBelow(entry);
        const nlink_t links = linksOf(entry);

        auto app = std::make_unique<AppModel>(systemBackend());
        way.start(*app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return way.begun(links, linksOf(entry)); }, 30'000));
        QTest::qWait(200);  // well under way

        EXPECT_LT(quitTime(app), kBoundMs);
        EXPECT_TRUE(fs::is_directory(entry));
        const long left = filesBelow(entry);
        EXPECT_GT(left, 0);
        EXPECT_LE(left, before);
        EXPECT_TRUE(fs::exists(info));
    }
}

// Two large copies of one file: quitting while the copy's bytes are compared
// with the kept copy's, right before the copy would move, does not wait for
// the compare; the copy is not moved.
TEST_F(QuitWait, QuittingStopsADuplicatesByteCompare) {
    // Sparse: seconds of reading, and no disk space.
    constexpr std::int64_t kSize = std::int64_t{2} << 30;
    const std::string kept = m_root + "/kept.img";
    const std::string copy = m_root + "/copy.img";
    std::vector<engine::DuplicateCopy> copies;
    for (const std::string& path : {kept, copy}) {
        std::ofstream(path).close();
        fs::resize_file(path, static_cast<std::uintmax_t>(kSize));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        copies.push_back({path,
                          {st.st_dev, st.st_ino},
                          engine::timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
                          engine::identityAt(path).incarnation});
    }
    const engine::DuplicateGroup group{"sparse-" + std::to_string(kSize), kSize, copies};

    auto app = std::make_unique<AppModel>(systemBackend());
    DuplicatesModel& duplicates = *app->modules().duplicates();
    DuplicatesModelTestAccess::setGroups(duplicates, {group});
    duplicates.trashDuplicates(group.hash, kept);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsOpen(copy); }, 30'000)) << "the compare never began";

    EXPECT_LT(quitTime(app), kBoundMs);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(kept));
}

// A cache's own tool is running when the application quits: it is asked to
// end, and ended when it does not, so the quit does not wait for it.
TEST_F(QuitWait, QuittingEndsACacheToolThatIsRunning) {
    struct Way {
        const char* name;
        const char* script;  // $0: a file the tool makes once it runs
    };
    const Way ways[] = {
        {"a tool that ends when asked", ": > \"$0\"; sleep 20"},
        {"a tool that will not end when asked", "trap '' TERM; : > \"$0\"; for i in $(seq 400); do sleep 0.05; done"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string cache = m_root + "/cache";
        fs::create_directories(cache);
        const std::string running = m_root + "/running";
        fs::remove(running);
        const engine::Reclaimable tool = tolm::test::commandItem(cache, "/bin/sh", {"-c", way.script, running});

        auto app = std::make_unique<AppModel>(systemBackend());
        app->modules().cleanup()->cleanupRun().clean({tool}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(running); }, 30'000)) << "the tool never ran";

        EXPECT_LT(quitTime(app), kBoundMs);
        EXPECT_TRUE(fs::is_directory(cache));
    }
}
