// A file system hands a freed inode number out again: on ext4 with its
// journal (the default) at once, to the next file or folder made on it. A
// removal must tell the listed item from whatever took its number since, and
// a survey's listing from one reached through a link that was not there.
//
// Each case runs on a fresh ext4 volume in an image file, mounted through a
// loop device (root only; skipped otherwise), seen directly and through
// bindfs, a FUSE file system that gives neither a birth time nor a
// generation; and first checks that the volume really gave the number again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/removal/ListedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/removal/Trash.h"
#include "support/ChangeClock.h"
#include "support/EnvOverride.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/SurveyHarness.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

constexpr RemovalMode kModes[] = {RemovalMode::trash, RemovalMode::permanent};

const char* nameOf(RemovalMode mode) { return mode == RemovalMode::trash ? "trash" : "permanent"; }

std::string notRemoved(RemovalMode mode) {
    return mode == RemovalMode::trash ? " was not moved to the Trash: " : " was not deleted: ";
}

std::uint64_t inodeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

// How the test volume is seen.
struct VolumeView {
    const char* name;
    bool throughFuse;
};

constexpr VolumeView kDirect{"ext4", false};
constexpr VolumeView kThroughFuse{"bindfs", true};

// A home on a fresh ext4 volume of its own, seen directly or through bindfs,
// with HOME and XDG_DATA_HOME (so the Trash too) on it. Everything lies two
// levels below the volume's top, where ext4 places a new folder near its
// parent.
struct VolumeHome {
    Scratch scratch;
    std::string ext4 = scratch / "ext4";
    TestMount ext4Mount = mountExt4(scratch, ext4);
    std::optional<TestMount> fuseMount;
    std::string volume;
    std::string home;
    std::optional<EnvOverride> homeVariable;
    std::optional<EnvOverride> dataVariable;

    explicit VolumeHome(const VolumeView& view) : volume(view.throughFuse ? scratch / "fuse" : ext4) {
        if (!ext4Mount.mounted()) return;
        if (view.throughFuse) {
            makeFolders(volume);
            fuseMount.emplace(TestMount::bindfs(ext4, volume));
            if (!fuseMount->mounted()) return;
        }
        home = volume + "/u/home";
        makeFolders(home + "/.local/share");
        homeVariable.emplace("HOME", home);
        dataVariable.emplace("XDG_DATA_HOME", home + "/.local/share");
    }

    static TestMount mountExt4(const Scratch& scratch, const std::string& ext4) {
        makeFolders(ext4);
        return TestMount::ext4(scratch / "ext4.img", ext4);
    }

    bool mounted() const { return ext4Mount.mounted() && (!fuseMount || fuseMount->mounted()); }
    std::string skipReason() const {
        if (!ext4Mount.mounted()) return "needs a loop-mounted ext4 volume: " + ext4Mount.skipReason();
        return "needs bindfs: " + fuseMount->skipReason();
    }

    // Nothing in the home Trash, nor in the volume's own.
    bool trashesEmpty() const {
        return listing(homeTrashFolder() + "/files").empty() &&
               listing(volume + "/.Trash-" + std::to_string(getuid())).empty();
    }
};

void PrintTo(const VolumeView& view, std::ostream* out) { *out << view.name; }

class ReusedInode : public ::testing::TestWithParam<VolumeView> {};

// Makes the folder path so that it takes the inode number wanted, as the
// next folder made on the volume does: a folder given another number is kept
// aside under another name (its number stays taken) and the next one made.
// Whether the number was given again.
bool makeFolderTakingNumber(const std::string& path, std::uint64_t wanted) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        makeFolders(path);
        if (inodeOf(path) == wanted) return true;
        std::filesystem::rename(path, path + ".aside-" + std::to_string(attempt));
    }
    return false;
}

}  // namespace

// A folder or a file removed and made again under the listed name takes the
// listed number back; it was never listed, and stays.
TEST_P(ReusedInode, AnItemMadeAgainUnderTheListedNameIsRefused) {
    for (const RemovalMode mode : kModes) {
        for (const bool folder : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(mode)) + (folder ? ", folder" : ", file"));
            VolumeHome fixture(GetParam());
            if (!fixture.mounted()) GTEST_SKIP() << fixture.skipReason();
            const std::string item = fixture.home + "/build/out";
            const auto make = [&] {
                if (folder) {
                    makeFolders(item);
                    writeFile(item + "/object.o", "made again");
                } else {
                    writeFile(item, "made again");
                }
            };
            make();
            const ListedItem listed = listedNow(item);
            const std::uint64_t listedNumber = inodeOf(item);
            ASSERT_NO_FATAL_FAILURE(waitPastChangeOf(item));
            std::filesystem::remove_all(item);
            make();
            ASSERT_EQ(inodeOf(item), listedNumber) << "the volume did not give the number again";

            RemovalRules rules;
            rules.home = fixture.home;
            rules.anchors = userFolderAnchors(fixture.home);
            const RemovalOutcome outcome = removeItem(listed, mode, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
            EXPECT_EQ(outcome.message, item + notRemoved(mode) + "it has changed since it was listed.");
            EXPECT_EQ(readFile(folder ? item + "/object.o" : item), "made again");
            EXPECT_TRUE(fixture.trashesEmpty());
        }
    }
}

// A scan root lies in a folder another user can write to. The survey lists
// proj/sub/data; that user deletes sub/data; the owner makes a folder in
// their own tree, which takes the freed number; then sub becomes a link to
// the owner's folder. Neither the survey's listing nor one taken on the spot
// (which follows links) reaches the owner's folder.
TEST_P(ReusedInode, TheUsersFolderTakingAListedNumberBehindALinkIsRefused) {
    for (const RemovalMode mode : kModes) {
        for (const bool bySurvey : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(mode)) + (bySurvey ? ", survey" : ", listed on the spot"));
            VolumeHome fixture(GetParam());
            if (!fixture.mounted()) GTEST_SKIP() << fixture.skipReason();
            const std::string proj = fixture.volume + "/u/shared/proj";
            const std::string work = fixture.home + "/Documents/work";
            writeFile(proj + "/sub/data/old.bin", "listed");
            makeFolders(work);

            ListedItem listed;
            if (bySurvey) {
                const auto run = tolm::engine::testing::survey({proj});
                ASSERT_EQ(run.root()->children.size(), 1u);
                const auto node = tolm::engine::testing::child(run.root()->children[0], "sub/data");
                ASSERT_TRUE(node);
                listed = node->listed();
            } else {
                listed = listedNow(proj + "/sub/data");
            }
            RemovalRules rules;
            rules.home = fixture.home;
            rules.scanRoots = {proj};
            rules.anchors = userFolderAnchors(fixture.home);
            rules.anchors.push_back(anchorNow(proj));
            const std::uint64_t listedNumber = inodeOf(proj + "/sub/data");

            ASSERT_NO_FATAL_FAILURE(waitPastChangeOf(proj + "/sub/data"));
            std::filesystem::remove_all(proj + "/sub/data");
            ASSERT_TRUE(makeFolderTakingNumber(work + "/data", listedNumber))
                << "the volume did not give the number again";
            writeFile(work + "/data/thesis.tex", "precious");
            std::filesystem::remove(proj + "/sub");
            ASSERT_EQ(symlink(work.c_str(), (proj + "/sub").c_str()), 0);
            ASSERT_EQ(inodeOf(proj + "/sub/data/."), listedNumber);

            const RemovalOutcome outcome = removeItem(listed, mode, rules);
            EXPECT_EQ(outcome.result, RemovalOutcome::Result::refused) << outcome.message;
            EXPECT_EQ(outcome.message,
                      listed.path + notRemoved(mode) + proj + "/sub has become a symbolic link since it was listed.");
            EXPECT_EQ(readFile(work + "/data/thesis.tex"), "precious");
            EXPECT_EQ(inodeOf(work + "/data"), listedNumber);
            EXPECT_TRUE(fixture.trashesEmpty());
        }
    }
}

// What was listed and has not changed since is removed, however the volume
// is seen: one item after another under the same anchors, though each
// removal changes the home folder that holds them.
TEST_P(ReusedInode, AnUnchangedItemIsRemoved) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        VolumeHome fixture(GetParam());
        if (!fixture.mounted()) GTEST_SKIP() << fixture.skipReason();
        const std::string folder = fixture.home + "/node_modules";
        const std::string file = fixture.home + "/notes.txt";
        writeFile(folder + "/left-pad/index.js", "module.exports");
        writeFile(file, "listed");

        RemovalRules rules;
        rules.home = fixture.home;
        rules.anchors = userFolderAnchors(fixture.home);
        for (const std::string& item : {folder, file}) {
            const RemovalOutcome outcome = removeItem(listedNow(item), mode, rules);
            EXPECT_TRUE(outcome.removed()) << outcome.message;
            EXPECT_FALSE(exists(item));
        }
        EXPECT_EQ(fixture.trashesEmpty(), mode == RemovalMode::permanent);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, ReusedInode, ::testing::Values(kDirect, kThroughFuse),
                         [](const ::testing::TestParamInfo<VolumeView>& view) { return std::string(view.param.name); });
