// What a removal took, by type: counted as the survey counts the same files,
// so the model can take it out of the survey's totals by type.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/common/TypeTally.h"
#include "engine/removal/FreedWhenEmptied.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/ResolvedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "support/ProtectedTargets.h"
#include "support/ReclaimFixtures.h"
#include "support/SurveyHarness.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

constexpr RemovalMode kModes[] = {RemovalMode::trash, RemovalMode::permanent};

const char* nameOf(RemovalMode mode) { return mode == RemovalMode::trash ? "trash" : "permanent"; }

std::int64_t blocks(const std::string& path) {
    struct stat st;
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

// A folder of every kind of entry the survey types: names in either case,
// two-part and missing extensions, a link, a FIFO, a file with both its
// links inside and one linked from beside the folder.
void makeMixedFolder(const std::string& item, const std::string& beside) {
    writeFile(item + "/film.mp4", std::string(300'000, 'v'));
    writeFile(item + "/deep/er/CLIP.MKV", std::string(120'000, 'v'));
    writeFile(item + "/deep/backup.tar.gz", std::string(50'000, 'a'));
    writeFile(item + "/deep/installer.iso", std::string(80'000, 'i'));
    writeFile(item + "/notes.pdf", std::string(20'000, 'd'));
    writeFile(item + "/photo.jpeg", std::string(40'000, 'p'));
    writeFile(item + "/README", std::string(9'000, 'o'));
    writeFile(item + "/.zshrc", std::string(100, 'o'));
    ASSERT_EQ(symlink("film.mp4", (item + "/shortcut.mp4").c_str()), 0);
    ASSERT_EQ(mkfifo((item + "/pipe").c_str(), 0600), 0);
    writeFile(item + "/one/song.mp3", std::string(70'000, 's'));
    makeFolders(item + "/two");
    ASSERT_EQ(link((item + "/one/song.mp3").c_str(), (item + "/two/song-again.mp3").c_str()), 0);
    writeFile(beside, std::string(60'000, 'k'));
    ASSERT_EQ(link(beside.c_str(), (item + "/kept.flac").c_str()), 0);
}

}  // namespace

// In either mode the outcome types the item's files by the survey's own
// table, every name a file, each file's blocks once however many of its
// links lie inside (the song's two). A file linked from outside the item
// (the kept one) stays on the drive and in the survey: its name goes, its
// blocks stay with its type.
TEST(RemovalTypeTally, EitherModeTypesTheItemAsASurveyOfItDoes) {
    for (const RemovalMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        ScratchHome fixture;
        const std::string item = fixture.home + "/mixed";
        makeMixedFolder(item, fixture.home + "/kept.flac");
        const TypeTotals surveyed = tolm::engine::testing::survey({item}).insights().typeTotals;
        const std::int64_t song = blocks(item + "/one/song.mp3");
        const std::int64_t kept = blocks(item + "/kept.flac");
        ASSERT_GT(kept, 0);
        RemovalRules rules;
        rules.home = fixture.home;

        const RemovalOutcome outcome = removeItem(listedNow(item), mode, rules);
        ASSERT_TRUE(outcome.removed()) << outcome.message;
        TypeTotals expected = surveyed;
        expected[FileType::audio].bytes -= kept;
        EXPECT_EQ(outcome.typeTotals, expected);
        EXPECT_EQ(tallyOf(outcome.typeTotals, FileType::audio), (TypeTally{song, 3}));
        EXPECT_EQ(tallyOf(outcome.typeTotals, FileType::video).count, 3);  // the link too
        EXPECT_EQ(tallyOf(outcome.typeTotals, FileType::archive).count, 1);
        EXPECT_EQ(tallyOf(outcome.typeTotals, FileType::diskImage).count, 1);
        EXPECT_EQ(tallyOf(outcome.typeTotals, FileType::other).count, 3);  // README, .zshrc, the FIFO
    }
}

// A file given as the item is typed by its own name, also when it is removed
// for good under a name of the removal's own, and counted once.
TEST(RemovalTypeTally, AFileIsTypedByItsOwnName) {
    const struct {
        const char* name;
        FileType type;
    } cases[] = {
        {"Holiday.MP4", FileType::video},
        {"scan.tiff", FileType::image},
        {"disk.qcow2", FileType::diskImage},
        {"no-extension", FileType::other},
    };
    for (const RemovalMode mode : kModes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(mode)) + " " + c.name);
            ScratchHome fixture;
            const std::string file = fixture.home + "/" + c.name;
            writeFile(file, std::string(30'000, 'f'));
            const std::int64_t size = blocks(file);
            RemovalRules rules;
            rules.home = fixture.home;

            const RemovalOutcome outcome = removeItem(listedNow(file), mode, rules);
            ASSERT_TRUE(outcome.removed()) << outcome.message;
            EXPECT_EQ(outcome.typeTotals, (TypeTotals{{c.type, {size, 1}}}));
        }
    }
}

// A mount inside the item is not the item's: neither the walk that measures
// a move to the Trash nor the permanent remover counts the files it shows
// (the removal itself keeps such a folder: refused, or left with the mount).
TEST(RemovalTypeTally, AMountInsideIsNotCounted) {
    Scratch dir;
    const std::string item = dir / "item";
    writeFile(item + "/own.mp4", std::string(100'000, 'o'));
    makeFolders(item + "/mnt");
    writeFile(dir / "elsewhere/big.mp4", std::string(500'000, 'b'));
    writeFile(dir / "elsewhere/notes.pdf", std::string(10'000, 'n'));
    const std::int64_t own = blocks(item + "/own.mp4");
    const TestMount mounted = TestMount::bind(dir / "elsewhere", item + "/mnt");
    if (!mounted.mounted()) GTEST_SKIP() << mounted.skipReason();
    const TypeTotals ownOnly{{FileType::video, {own, 1}}};

    ResolvedItem resolved;
    ASSERT_TRUE(resolveItem(item, {}, {}, resolved).resolved());
    EXPECT_EQ(totalsOf(freedWhenEmptied(resolved.parent.get(), resolved.name, resolved.item).types), ownOnly);

    const RemovalReport report = removePermanently(item);
    EXPECT_FALSE(report.removed);  // the mount point stays
    EXPECT_EQ(totalsOf(report.types), ownOnly);
    EXPECT_TRUE(exists(dir / "elsewhere/big.mp4"));
}

// A file leaves its type's total only with its last link, the rule the freed
// figure follows: a video with another link outside what is removed stays
// counted (its name goes), one whose links all go leaves with its blocks.
// Either mode, the video given inside a folder or as the item itself.
TEST(RemovalTypeTally, AFileLeavesItsTypeOnlyWithItsLastLink) {
    const struct {
        const char* name;
        bool linkedOutside;
        bool twoInside;
        bool asItem;
    } cases[] = {
        {"in a folder, linked from outside", true, false, false},
        {"in a folder, both links inside", false, true, false},
        {"in a folder, one link", false, false, false},
        {"as the item, linked from outside", true, false, true},
        {"as the item, one link", false, false, true},
    };
    for (const RemovalMode mode : kModes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(mode)) + ": " + c.name);
            ScratchHome fixture;
            const std::string folder = fixture.home + "/project";
            const std::string video = folder + "/clip.mp4";
            writeFile(video, std::string(200'000, 'v'));
            const std::int64_t size = blocks(video);
            ASSERT_GT(size, 0);
            if (c.linkedOutside) ASSERT_EQ(link(video.c_str(), (fixture.home + "/store.mp4").c_str()), 0);
            if (c.twoInside) ASSERT_EQ(link(video.c_str(), (folder + "/clip-again.mp4").c_str()), 0);
            RemovalRules rules;
            rules.home = fixture.home;

            const RemovalOutcome outcome = removeItem(listedNow(c.asItem ? video : folder), mode, rules);
            ASSERT_TRUE(outcome.removed()) << outcome.message;
            const TypeTally expected{c.linkedOutside ? 0 : size, c.twoInside ? 2 : 1};
            EXPECT_EQ(tallyOf(outcome.typeTotals, FileType::video), expected);
        }
    }
}
