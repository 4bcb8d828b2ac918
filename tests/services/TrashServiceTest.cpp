#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/common/PathText.h"
#include "engine/reclaim/ChildProcess.h"
#include "engine/removal/Trash.h"
#include "services/TrashService.h"

#include "engine/removal/SafeRemoval.h"
#include "support/EnvOverride.h"
#include "support/FakeTree.h"
#include "support/ProtectedTargets.h"
#include "support/TempHome.h"
#include "support/TestMount.h"

using namespace tolm::services;
namespace fs = std::filesystem;
using tolm::test::FakeTree;

namespace {

// The home trash of the temporary home. Each test starts without one and
// leaves none behind, so the tests pass in one process as well as apart.
std::string trash() { return tolm::engine::homeTrashFolder(); }

void writeFile(const std::string& path, size_t bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

int64_t allocated(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return static_cast<int64_t>(st.st_blocks) * 512;
}

void trashItem(const std::string& name) { writeFile(trash() + "/info/" + name + ".trashinfo", 40); }

// Runs work on a thread of its own that is held to folders' permissions
// even as root: the capabilities that override them are dropped for that
// thread alone.
void withoutReadOverride(const std::function<void()>& work) {
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) == 0) {
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                data[capability / 32].effective &= ~(1u << (capability % 32));
            ::syscall(SYS_capset, &header, data);
        }
        work();
    });
    thread.join();
}

}  // namespace

class TrashService : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

private:
    static void clear() {
        ASSERT_TRUE(tolm::engine::isStrictlyInside(trash(), tolm::test::tempHome())) << trash();
        std::error_code error;
        fs::remove_all(trash(), error);
    }
};

TEST_F(TrashService, TrashIsInTheTemporaryHome) {
    ASSERT_FALSE(tolm::test::tempHome().empty());
    EXPECT_EQ(trash().rfind(tolm::test::tempHome(), 0), 0u);
}

TEST_F(TrashService, NeverCreatedTrashIsEmptyNotUnreadable) {
    fs::remove_all(trash());
    TrashMeasure measure = measureTrash();
    EXPECT_EQ(measure.bytes, 0);
    EXPECT_FALSE(measure.failed);
    const TrashEmptying emptied = emptyTrashFolder();
    EXPECT_EQ(emptied.removed, 0);
    EXPECT_EQ(emptied.stayed, 0);
    EXPECT_FALSE(emptied.failed);
    EXPECT_FALSE(fs::exists(trash()));
}

TEST_F(TrashService, MeasuresHiddenEntriesAndEmptiesEverything) {
    const std::string files = trash() + "/files";
    writeFile(files + "/report.pdf", 10000);
    writeFile(files + "/.hidden", 5000);
    writeFile(files + "/project/visible.txt", 3000);
    writeFile(files + "/project/.git/objects/pack", 7000);  // hidden inside a trashed folder
    fs::create_directories(files + "/project/empty");
    for (const char* name : {"report.pdf", ".hidden", "project"}) trashItem(name);
    trashItem("gone-long-ago");  // a description whose entry is already gone

    const int64_t expected = allocated(files + "/report.pdf") + allocated(files + "/.hidden") +
                             allocated(files + "/project/visible.txt") +
                             allocated(files + "/project/.git/objects/pack");
    TrashMeasure measure = measureTrash();
    EXPECT_FALSE(measure.failed);
    EXPECT_EQ(measure.bytes, expected);
    EXPECT_GT(measure.bytes, 0);

    const TrashEmptying emptied = emptyTrashFolder();
    EXPECT_EQ(emptied.removed, 3);
    EXPECT_EQ(emptied.stayed, 0);
    EXPECT_FALSE(emptied.failed);
    EXPECT_TRUE(fs::is_empty(files));
    EXPECT_TRUE(fs::is_empty(trash() + "/info"));

    measure = measureTrash();
    EXPECT_EQ(measure.bytes, 0);
    EXPECT_FALSE(measure.failed);
    EXPECT_EQ(emptyTrashFolder().removed, 0);
}

TEST_F(TrashService, LinkToOutsideFolderIsRemovedAsALink) {
    FakeTree outside;
    outside.write("/keep/precious.txt", std::string(20000, 'p'));
    const std::string files = trash() + "/files";
    fs::create_directories(files);
    fs::create_directory_symlink(outside.root() + "/keep", files + "/link-to-keep");
    trashItem("link-to-keep");

    TrashMeasure measure = measureTrash();
    EXPECT_FALSE(measure.failed);
    EXPECT_LT(measure.bytes, 20000);  // the link, not what it points to

    EXPECT_EQ(emptyTrashFolder().removed, 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/link-to-keep")));
    EXPECT_TRUE(fs::exists(outside.root() + "/keep/precious.txt"));
    EXPECT_EQ(fs::file_size(outside.root() + "/keep/precious.txt"), 20000u);
}

TEST_F(TrashService, FilesFolderThatIsALinkIsRefused) {
    FakeTree outside;
    outside.write("/elsewhere/data.txt", "data");
    fs::create_directories(trash());
    fs::create_directory_symlink(outside.root() + "/elsewhere", trash() + "/files");

    TrashMeasure measure = measureTrash();
    EXPECT_TRUE(measure.failed);
    EXPECT_EQ(measure.bytes, 0);
    const TrashEmptying emptied = emptyTrashFolder();
    EXPECT_EQ(emptied.removed, 0);
    EXPECT_TRUE(emptied.failed);
    EXPECT_TRUE(fs::exists(outside.root() + "/elsewhere/data.txt"));
}

TEST_F(TrashService, TrashThatIsARegularFileCannotBeListed) {
    fs::remove_all(trash());
    writeFile(trash(), 100);

    TrashMeasure measure = measureTrash();
    EXPECT_TRUE(measure.failed);
    EXPECT_EQ(measure.bytes, 0);
    const TrashEmptying emptied = emptyTrashFolder();
    EXPECT_EQ(emptied.removed, 0);
    EXPECT_TRUE(emptied.failed);
    EXPECT_TRUE(fs::is_regular_file(trash()));
    EXPECT_EQ(fs::file_size(trash()), 100u);
}

TEST_F(TrashService, OtherTrashToolsSeeTheTrashEmptied) {
    if (::access("/usr/bin/trash-list", X_OK) != 0) GTEST_SKIP() << "trash-cli is not installed";
    FakeTree place;
    place.write("/notes.txt", "notes");
    ASSERT_TRUE(tolm::engine::removeItem(tolm::engine::listedNow(place.root() + "/notes.txt"),
                                         tolm::engine::RemovalMode::trash, {})
                    .removed());

    auto list = [] {
        tolm::engine::ChildRequest request;
        request.tool = "/usr/bin/trash-list";
        return tolm::engine::runChild(request).output;
    };
    EXPECT_NE(list().find(place.root() + "/notes.txt"), std::string::npos);
    EXPECT_EQ(emptyTrashFolder().removed, 1);
    EXPECT_EQ(list().find("notes.txt"), std::string::npos);
}

TEST_F(TrashService, EntriesThatCannotBeRemovedStayAndAreCounted) {
    const std::string files = trash() + "/files";
    for (const char* name : {"a.txt", "stuck", "b.txt", "stuck-too"}) {
        writeFile(files + "/" + name + (std::string(name).starts_with("stuck") ? "/inner.bin" : ""), 100);
        trashItem(name);
    }
    // Folders whose name starts with "stuck" refuse to go, as a mount inside
    // them or a read-only volume would make them.
    const TrashEmptying emptied = emptyTrashFolder(trash(), [](int, const std::string& name, const std::string& path) {
        if (name.starts_with("stuck")) return false;
        fs::remove_all(path);
        return true;
    });
    EXPECT_EQ(emptied.removed, 2);
    EXPECT_EQ(emptied.stayed, 2);
    EXPECT_FALSE(emptied.failed);
    for (const char* name : {"stuck", "stuck-too"}) {
        EXPECT_TRUE(fs::exists(files + "/" + name + "/inner.bin")) << name;
        EXPECT_TRUE(fs::exists(trash() + "/info/" + name + ".trashinfo")) << name;
    }
    for (const char* name : {"a.txt", "b.txt"}) {
        EXPECT_FALSE(fs::exists(files + "/" + name)) << name;
        EXPECT_FALSE(fs::exists(trash() + "/info/" + name + ".trashinfo")) << name;
    }
}

// A stop raised while the Trash is emptied (a quit): no further entry is
// begun, and each one left stays with its description, to be put back or
// emptied later; the emptying says it was stopped.
TEST_F(TrashService, AStopLeavesTheEntriesNotYetEmptiedWithTheirDescriptions) {
    const std::string files = trash() + "/files";
    const char* names[] = {"one", "two", "three"};
    for (const char* name : names) {
        writeFile(files + "/" + name + "/inner.bin", 100);
        trashItem(name);
    }
    tolm::engine::CancelFlag stop;
    int asked = 0;
    const TrashEmptying emptied = emptyTrashFolder(
        trash(),
        [&](int, const std::string&, const std::string& path) {
            ++asked;
            fs::remove_all(path);
            stop.raise();
            return true;
        },
        &stop);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(emptied.removed, 1);
    EXPECT_EQ(emptied.stayed, 2);
    EXPECT_TRUE(emptied.stopped);
    EXPECT_FALSE(emptied.failed);
    // Whole, with their descriptions.
    const auto left = [&] {
        int count = 0;
        for (const char* name : names) {
            if (!fs::exists(files + "/" + name)) continue;
            ++count;
            EXPECT_TRUE(fs::exists(files + "/" + name + "/inner.bin")) << name;
            EXPECT_TRUE(fs::exists(trash() + "/info/" + name + ".trashinfo")) << name;
        }
        return count;
    };
    EXPECT_EQ(left(), 2);

    // Raised before: the permanent remover touches nothing.
    const TrashEmptying again = emptyTrashFolder(trash(), std::vector<std::string>{}, &stop);
    EXPECT_EQ(again.removed, 0);
    EXPECT_EQ(again.stayed, 2);
    EXPECT_TRUE(again.stopped);
    EXPECT_EQ(left(), 2);
    EXPECT_FALSE(emptyTrashFolder().stopped);
    EXPECT_EQ(left(), 0);
}

// Measuring stopped (a quit) gives a figure marked short.
TEST_F(TrashService, AStoppedMeasureIsMarkedShort) {
    writeFile(trash() + "/files/folder/inner.bin", 10000);
    trashItem("folder");
    tolm::engine::CancelFlag stop;
    stop.raise();
    const TrashMeasure measure = measureTrash({}, &stop);
    EXPECT_FALSE(measure.failed);
    EXPECT_FALSE(measure.complete);
    EXPECT_TRUE(measureTrash().complete);
}

// Emptying frees a file's blocks only when the Trash holds every link to
// it: twins both in the Trash count once, a file also linked from outside
// counts nothing.
TEST_F(TrashService, HardLinkedFilesCountOnceWhenEveryLinkIsInTheTrash) {
    FakeTree outside;
    outside.write("/kept.bin", std::string(30000, 'k'));
    const std::string files = trash() + "/files";
    writeFile(files + "/alone.bin", 12000);
    writeFile(files + "/folder/twin-a.bin", 20000);
    fs::create_hard_link(files + "/folder/twin-a.bin", files + "/folder/twin-b.bin");
    writeFile(files + "/pair-a.bin", 8000);
    fs::create_hard_link(files + "/pair-a.bin", files + "/pair-b.bin");
    fs::create_hard_link(outside.root() + "/kept.bin", files + "/kept-link.bin");
    fs::create_hard_link(outside.root() + "/kept.bin", files + "/folder/kept-link-2.bin");

    const TrashMeasure measure = measureTrash();
    EXPECT_FALSE(measure.failed);
    EXPECT_TRUE(measure.complete);
    EXPECT_EQ(measure.bytes, allocated(files + "/alone.bin") + allocated(files + "/folder/twin-a.bin") +
                                 allocated(files + "/pair-a.bin"));
}

// A mount inside the Trash (put there by another tool) is not emptied, so
// it is not counted: neither a bind mount of a folder on the same volume nor
// what it shows. Emptying leaves it and what holds it.
TEST_F(TrashService, AMountInsideTheTrashIsNeitherCountedNorEmptied) {
    FakeTree outside;
    outside.write("/big/data.bin", std::string(500000, 'b'));
    const std::string files = trash() + "/files";
    writeFile(files + "/project/notes.txt", 3000);
    fs::create_directories(files + "/project/mnt");
    const int64_t own = allocated(files + "/project/notes.txt");
    const tolm::test::TestMount mounted = tolm::test::TestMount::bind(outside.root() + "/big", files + "/project/mnt");
    if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();

    const TrashMeasure measure = measureTrash();
    EXPECT_FALSE(measure.failed);
    EXPECT_EQ(measure.bytes, own);

    const TrashEmptying emptied = emptyTrashFolder();
    EXPECT_EQ(emptied.stayed, 1);
    EXPECT_EQ(fs::file_size(outside.root() + "/big/data.bin"), 500000u);
}

// A folder in the Trash that cannot be read leaves the figure short, and
// the measure says so.
TEST_F(TrashService, AFolderThatCannotBeReadMakesTheFigureShort) {
    const std::string files = trash() + "/files";
    writeFile(files + "/open/notes.txt", 3000);
    writeFile(files + "/locked/inner/secret.bin", 9000);
    ASSERT_EQ(::chmod((files + "/locked").c_str(), 0), 0);
    TrashMeasure measure;
    bool readable = true;
    withoutReadOverride([&] {
        const int probe = ::open((files + "/locked").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        readable = probe >= 0;
        if (probe >= 0) ::close(probe);
        measure = measureTrash();
    });
    ::chmod((files + "/locked").c_str(), 0700);
    if (readable) GTEST_SKIP() << "a folder without permissions stays readable here";
    EXPECT_FALSE(measure.failed);
    EXPECT_FALSE(measure.complete);
    EXPECT_EQ(measure.bytes, allocated(files + "/open/notes.txt"));
}

// The trash at the top of each other drive a scan root lies on is measured
// and emptied with the home trash; on a drive whose trash is a link someone
// planted, the folder it leads to is neither counted nor touched.
TEST_F(TrashService, TheTrashOfEachScanRootsDriveIsMeasuredAndEmptied) {
    tolm::test::Scratch scratch;
    const std::string uid = std::to_string(::getuid());
    const std::string drive = scratch / "drive";
    const std::string planted = scratch / "planted";
    fs::create_directories(drive);
    fs::create_directories(planted);
    const tolm::test::TestMount driveMount = tolm::test::TestMount::tmpfs(drive);
    const tolm::test::TestMount plantedMount = tolm::test::TestMount::tmpfs(planted);
    if (!driveMount.mounted() || !plantedMount.mounted()) GTEST_SKIP() << "needs a tmpfs";
    writeFile(trash() + "/files/home.bin", 5000);
    trashItem("home.bin");
    writeFile(drive + "/.Trash-" + uid + "/files/drive.bin", 9000);
    writeFile(drive + "/.Trash-" + uid + "/info/drive.bin.trashinfo", 40);
    fs::create_directories(drive + "/photos");
    writeFile(scratch / "victim/files/precious.bin", 7000);
    fs::create_directory_symlink(scratch / "victim", planted + "/.Trash-" + uid);
    const std::vector<std::string> scanRoots{drive + "/photos", planted};

    const TrashMeasure measure = measureTrash(scanRoots);
    EXPECT_FALSE(measure.failed);
    EXPECT_TRUE(measure.complete);
    EXPECT_EQ(measure.bytes,
              allocated(trash() + "/files/home.bin") + allocated(drive + "/.Trash-" + uid + "/files/drive.bin"));

    const TrashEmptying emptied = emptyTrashFolder(scanRoots);
    EXPECT_EQ(emptied.removed, 2);
    EXPECT_EQ(emptied.stayed, 0);
    EXPECT_FALSE(fs::exists(drive + "/.Trash-" + uid + "/files/drive.bin"));
    EXPECT_FALSE(fs::exists(drive + "/.Trash-" + uid + "/info/drive.bin.trashinfo"));
    EXPECT_TRUE(fs::exists(scratch / "victim/files/precious.bin"));
    EXPECT_EQ(measureTrash(scanRoots).bytes, 0);
}

// A home that is a bind mount of box/data/u, and box trashed (by another
// tool) into a Trash on the same volume: emptying leaves the home whole.
TEST(TrashServiceKept, EmptyingNeverRemovesTheHomeFromInsideAFolderThatHoldsIt) {
    tolm::test::ScratchHome fixture;
    const std::string box = fixture.above / "box";
    tolm::test::writeFile(box + "/data/u/thesis.tex", "precious");
    tolm::test::writeFile(box + "/data/other.txt", "old");
    const tolm::test::TestMount mounted = tolm::test::TestMount::bind(box + "/data/u", fixture.home);
    if (!mounted.mounted()) GTEST_SKIP() << "needs root to bind-mount a folder";
    tolm::test::EnvOverride data("XDG_DATA_HOME", fixture.above / "share");
    fs::create_directories(fixture.above / "share/Trash/files");
    fs::create_directories(fixture.above / "share/Trash/info");
    fs::rename(box, fixture.above / "share/Trash/files/box");

    const TrashEmptying emptied = emptyTrashFolder();
    EXPECT_EQ(emptied.stayed, 1);
    EXPECT_EQ(tolm::test::readFile(fixture.home + "/thesis.tex"), "precious");
    // The folders that hold the home are left whole.
    EXPECT_TRUE(fs::exists(fixture.above / "share/Trash/files/box/data/other.txt"));
}
