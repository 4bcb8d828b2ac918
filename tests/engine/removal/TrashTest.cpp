/*
 * Exercises moving items to the home Trash: how the home trash folder is found from the
 * environment, how original paths are percent-encoded for the .trashinfo description, and what
 * removeItem and moveResolvedToTrash report. Whole moves go through removeItem with
 * RemovalMode::trash. Races go through resolveItem and then moveResolvedToTrash, with
 * ScopedTestHooks firing the moment an item arrives in, or is found in, the Trash. Two helpers
 * read the Path= line back out of a description and look for external trash tools in fixed system
 * folders.
 */
#include "engine/removal/Trash.h"

#include "engine/removal/SafeRemoval.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/common/PathText.h"
#include "engine/common/TestHooks.h"
#include "engine/reclaim/ChildProcess.h"
#include "support/EnvOverride.h"
#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// Returns the value of the Path= line that follows a newline, or an empty string when there is
// none; a Path= on the very first line is not matched.
std::string trashInfoPath(const std::string& info) {
    const std::string text = readFile(info);
    const size_t at = text.find("\nPath=");
    if (at == std::string::npos) return {};
    // 6 is the length of "\nPath=", so at + 6 is where the value starts; when the value has no
    // closing newline, find returns npos and the huge count makes substr take the rest of the
    // text.
    return text.substr(at + 6, text.find('\n', at + 6) - at - 6);
}

// Tries /usr/bin, /usr/local/bin and /bin in that order and returns the first path this process
// may execute, or empty; PATH is not consulted.
std::string findTool(const char* name) {
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

}  // namespace

// XDG_DATA_HOME must be set before this test, since a std::string is built from getenv; unset and
// relative values both fall back to HOME/.local/share/Trash, and the saved value is put back at
// the end for the tests that follow.
TEST(Trash, HomeTrashFollowsXdgDataHome) {
    EXPECT_EQ(homeTrashFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/Trash");
    // Copied into a std::string before unsetenv changes the environment that getenv's pointer
    // refers to.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(homeTrashFolder(), std::string(std::getenv("HOME")) + "/.local/share/Trash");
    // A relative value is treated as if unset, so the fallback must still apply.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(homeTrashFolder(), std::string(std::getenv("HOME")) + "/.local/share/Trash");
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// Space, '%' and '#' become %XX while '/', '~', '-', '_' and '.' stay; bytes outside ASCII are
// encoded one at a time in uppercase hex, whether or not they form valid UTF-8, and a newline
// becomes %0A.
TEST(Trash, PercentEncodesThePath) {
    EXPECT_EQ(percentEncodePath("/home/u/My Files/a%b#c"), "/home/u/My%20Files/a%25b%23c");
    EXPECT_EQ(percentEncodePath("/x/caf\xC3\xA9/~a-b_c.d"), "/x/caf%C3%A9/~a-b_c.d");
    EXPECT_EQ(percentEncodePath("/n\xFFl\n"), "/n%FFl%0A");
}

TEST(Trash, MovesIntoFilesWithAnExclusiveTrashInfo) {
    Scratch dir;
    const std::string item = dir / "Some Folder";
    writeFile(item + "/inside", "content");
    const RemovalOutcome outcome = removeItem(listedNow(item), RemovalMode::trash, {});
    ASSERT_TRUE(outcome.removed()) << outcome.message;
    const std::string trash = homeTrashFolder();
    EXPECT_FALSE(exists(item));
    // trash.size() + 7 skips the trash folder and "/files/" to recover the name the entry got; its
    // description in info/ must carry that same name plus ".trashinfo".
    EXPECT_EQ(readFile(trash + "/files/" + outcome.trashedPath.substr(trash.size() + 7) + "/inside"), "content");
    EXPECT_EQ(outcome.infoPath, trash + "/info/" + outcome.trashedPath.substr(trash.size() + 7) + ".trashinfo");
    const std::string info = readFile(outcome.infoPath);
    // rfind at position 0 checks that the text starts with the header, followed directly by the
    // Path= line.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    EXPECT_EQ(trashInfoPath(outcome.infoPath), percentEncodePath(item));
    const size_t date = info.find("DeletionDate=");
    ASSERT_NE(date, std::string::npos);
    // 13 is the length of "DeletionDate="; the stamp is checked only for its shape,
    // YYYY-MM-DDThh:mm:ss, with separators at 4, 10 and 13.
    const std::string stamp = info.substr(date + 13, info.find('\n', date) - date - 13);
    ASSERT_EQ(stamp.size(), 19u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], 'T');
    EXPECT_EQ(stamp[13], ':');
}

// Two items with the same base name both survive under distinct names, and each description keeps
// its own original path.
TEST(Trash, SameNameTwiceKeepsBoth) {
    Scratch dir;
    writeFile(dir / "one/report.txt", "first");
    writeFile(dir / "two/report.txt", "second");
    const RemovalOutcome first = removeItem(listedNow(dir / "one/report.txt"), RemovalMode::trash, {});
    const RemovalOutcome second = removeItem(listedNow(dir / "two/report.txt"), RemovalMode::trash, {});
    ASSERT_TRUE(first.removed());
    ASSERT_TRUE(second.removed());
    EXPECT_NE(first.trashedPath, second.trashedPath);
    EXPECT_EQ(readFile(first.trashedPath), "first");
    EXPECT_EQ(readFile(second.trashedPath), "second");
    EXPECT_EQ(trashInfoPath(first.infoPath), percentEncodePath(dir / "one/report.txt"));
    EXPECT_EQ(trashInfoPath(second.infoPath), percentEncodePath(dir / "two/report.txt"));
}

TEST(Trash, AStrayEntryInFilesIsNeverReplaced) {
    Scratch dir;
    // The name takes the scratch folder's suffix after its last '-', so it cannot clash with
    // entries other tests leave in the shared home trash.
    const std::string name = "stray-" + dir.path().substr(dir.path().rfind('-') + 1);
    // An entry in files/ with no description; the move must pick another name rather than
    // overwrite it.
    writeFile(homeTrashFolder() + "/files/" + name, "already there");
    writeFile(dir / name, "new");
    const RemovalOutcome outcome = removeItem(listedNow(dir / name), RemovalMode::trash, {});
    ASSERT_TRUE(outcome.removed());
    EXPECT_NE(outcome.trashedPath, homeTrashFolder() + "/files/" + name);
    EXPECT_EQ(readFile(homeTrashFolder() + "/files/" + name), "already there");
    EXPECT_EQ(readFile(outcome.trashedPath), "new");
}

// Trashing a link moves the link itself: the target folder and its file stay, and lstat shows a
// link at the trashed path.
TEST(Trash, SymbolicLinkIsTrashedAsALink) {
    Scratch dir;
    writeFile(dir / "target/file", "kept");
    symlink((dir / "target").c_str(), (dir / "link").c_str());
    const RemovalOutcome outcome = removeItem(listedNow(dir / "link"), RemovalMode::trash, {});
    ASSERT_TRUE(outcome.removed());
    EXPECT_TRUE(exists(dir / "target/file"));
    struct stat st;
    ASSERT_EQ(lstat(outcome.trashedPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A missing item fails with ENOENT and a message; the home folder and / are refused.
TEST(Trash, MissingItemAndHomeFail) {
    Scratch dir;
    const RemovalOutcome missing = removeItem(listedNow(dir / "nothing-here"), RemovalMode::trash, {});
    EXPECT_FALSE(missing.removed());
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.message.empty());
    EXPECT_FALSE(removeItem(listedNow(std::getenv("HOME")), RemovalMode::trash, {}).removed());
    EXPECT_FALSE(removeItem(listedNow("/"), RemovalMode::trash, {}).removed());
}

// The Trash is emptied while an item arrives: taken by the emptying right
// after its move, or right after it was found there (before its identity is
// read), whether or not its description went too, a file or a folder, the
// item went, and says so, and no description of it stays behind.
TEST(Trash, AnItemTheEmptyingTakesAsItArrivesWent) {
    // Both hooks, a file or a folder, and with or without the description deleted: eight runs in
    // all.
    enum class When { afterTheMove, onceFound };
    for (const When when : {When::afterTheMove, When::onceFound}) {
        for (const bool folder : {false, true}) {
            for (const bool descriptionToo : {false, true}) {
                SCOPED_TRACE(std::string(when == When::afterTheMove ? "after the move, " : "once found, ") +
                             (folder ? "a folder, " : "a file, ") +
                             (descriptionToo ? "entry and description emptied" : "entry emptied"));
                Scratch dir;
                const std::string item = dir / "item";
                writeFile(folder ? item + "/inside" : item, "x");
                ResolvedItem resolved;
                ASSERT_TRUE(resolveItem(item, {}, {dir.path()}, resolved).resolved());
                const std::string trash = homeTrashFolder();
                std::string taken;
                // Acts as an emptying that runs at the same moment: it records the name the item
                // got, deletes that entry from files/, and the description as well when
                // descriptionToo is set.
                const TrashArrival empty = [&](int, const std::string& name) {
                    taken = name;
                    std::filesystem::remove_all(trash + "/files/" + name);
                    if (descriptionToo) unlink((trash + "/info/" + name + ".trashinfo").c_str());
                };
                TestHooks emptyThen;
                (when == When::afterTheMove ? emptyThen.arrivedInTrash : emptyThen.foundInTrash) = empty;
                const ScopedTestHooks hooks(std::move(emptyThen));
                const TrashOutcome outcome = moveResolvedToTrash(resolved);
                // The item counts as trashed but not changed, and neither path is reported, since
                // nothing of it is left to point to.
                EXPECT_TRUE(outcome.trashed) << outcome.description;
                EXPECT_FALSE(outcome.changed);
                EXPECT_EQ(outcome.description, item + " was moved to the Trash while it was being emptied.");
                EXPECT_TRUE(outcome.trashedPath.empty());
                EXPECT_TRUE(outcome.infoPath.empty());
                EXPECT_FALSE(exists(item));
                ASSERT_FALSE(taken.empty());
                // Even when the hook left the description, it must be gone after the move.
                EXPECT_FALSE(exists(trash + "/info/" + taken + ".trashinfo"));
            }
        }
    }
}

// Another file found under the item's name in the Trash right after the
// move is not the item: it goes back, and the item is said to have changed.
TEST(Trash, AnotherFileFoundWhereTheItemArrivedIsAChange) {
    Scratch dir;
    const std::string item = dir / "item";
    writeFile(item, "listed");
    ResolvedItem resolved;
    ASSERT_TRUE(resolveItem(item, {}, {dir.path()}, resolved).resolved());
    writeFile(dir / "other", "other");
    std::string taken;
    // Right after the move, the arrived entry is deleted and the other file is renamed into its
    // place under the same name, through the files/ descriptor the hook is given.
    const ScopedTestHooks hooks({.arrivedInTrash = [&](int filesFd, const std::string& name) {
        taken = name;
        unlinkat(filesFd, name.c_str(), 0);
        renameat(AT_FDCWD, (dir / "other").c_str(), filesFd, name.c_str());
    }});
    const TrashOutcome outcome = moveResolvedToTrash(resolved);
    // The entry found does not match the item, so the move is reported as a change and that entry
    // goes back to the item's place, which is why item now reads "other".
    EXPECT_FALSE(outcome.trashed);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.description, item + " was not moved to the Trash: it has changed since it was listed.");
    EXPECT_EQ(readFile(item), "other");
    // No description is left for the name either.
    EXPECT_FALSE(exists(homeTrashFolder() + "/info/" + taken + ".trashinfo"));
}

// Debian's trash-cli must see what we trashed, with the original paths, and
// be able to put it back.
TEST(Trash, TrashCliListsAndRestores) {
    // Only trash-list is required; without trash-restore the test stops after checking the
    // listing.
    const std::string list = findTool("trash-list");
    const std::string restore = findTool("trash-restore");
    if (list.empty()) GTEST_SKIP() << "trash-cli is not installed";
    Scratch dir;
    writeFile(dir / "a/cli-item", "first");
    writeFile(dir / "b/cli-item", "second");
    ASSERT_TRUE(removeItem(listedNow(dir / "a/cli-item"), RemovalMode::trash, {}).removed());
    ASSERT_TRUE(removeItem(listedNow(dir / "b/cli-item"), RemovalMode::trash, {}).removed());

    const ChildOutcome listed = runChild({list, {}, {}, {}, {}});
    ASSERT_EQ(listed.exitStatus, 0) << listed.output;
    // Each original path appears as the last field of its own line, after a space.
    EXPECT_NE(listed.output.find(" " + dir / "a/cli-item" + "\n"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find(" " + dir / "b/cli-item" + "\n"), std::string::npos) << listed.output;

    if (restore.empty()) return;
    // trash-restore lists the candidates below the folder it runs in and reads
    // the index to restore from standard input; runChild gives it none, so
    // feed it through a shell line (test only).
    const ChildOutcome restored =
        runChild({"/bin/sh", {"-c", "echo 0 | " + restore + " " + dir / "a/cli-item"}, {}, {}, {}});
    // Index 0 on standard input picks the first candidate; only the restored content is checked,
    // and the tool's output is shown on failure.
    EXPECT_EQ(readFile(dir / "a/cli-item"), "first") << restored.output;
}

namespace {

// The highest folder above path that is still on path's volume.
std::string topOfVolume(const std::string& path) {
    // Returns empty when path itself cannot be read by stat.
    struct stat item;
    if (stat(path.c_str(), &item) != 0) return {};
    std::string top = path;
    // Climbs until parentFolder gives empty, or a parent cannot be read or lies on another device;
    // for /home/u/x on a volume mounted at /home, the result is /home.
    for (std::string up = parentFolder(path); !up.empty(); up = parentFolder(up)) {
        struct stat st;
        if (stat(up.c_str(), &st) != 0 || st.st_dev != item.st_dev) break;
        top = up;
    }
    return top;
}

}  // namespace

// The home trash is unusable (a regular file stands where it should be):
// an item on the home folder's volume stays where it is, and nothing is
// written into a trash at the top of that volume.
TEST(Trash, HomeVolumeNeverFallsBackToAVolumeTrash) {
    Scratch dir;
    writeFile(dir / "data/Trash", "not a folder");
    writeFile(dir / "item.txt");
    EnvOverride data("XDG_DATA_HOME", dir / "data");
    const std::string top = topOfVolume(dir.path());
    // At the root, top is "/", so it is dropped to avoid a double slash before .Trash-uid.
    const std::string volumeTrash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(getuid());
    // Recorded so that the check below asserts only that the failed move did not create the volume
    // trash.
    const bool volumeTrashExisted = exists(volumeTrash);

    // The move must fail with an error and a message, and leave the item, the volume trash and the
    // regular file at data/Trash as they were.
    const RemovalOutcome outcome = removeItem(listedNow(dir / "item.txt"), RemovalMode::trash, {});
    EXPECT_FALSE(outcome.removed());
    EXPECT_NE(outcome.error, 0);
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_TRUE(exists(dir / "item.txt"));
    EXPECT_EQ(exists(volumeTrash), volumeTrashExisted) << volumeTrash;
    EXPECT_FALSE(exists(volumeTrash + "/files/item.txt"));
    EXPECT_EQ(readFile(dir / "data/Trash"), "not a folder");
}
