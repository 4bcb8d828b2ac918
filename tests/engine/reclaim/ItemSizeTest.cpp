#include "engine/reclaim/ItemSize.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

std::int64_t allocated(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

}  // namespace

TEST(ItemSize, MissingAndEmpty) {
    Scratch dir;
    EXPECT_EQ(sizeOfItem(dir / "missing"), 0);
    makeFolders(dir / "empty");
    EXPECT_EQ(sizeOfItem(dir / "empty"), 0);
}

TEST(ItemSize, FileIsItsAllocatedSize) {
    Scratch dir;
    writeFile(dir / "f", std::string(10'000, 'x'));
    EXPECT_GT(allocated(dir / "f"), 0);
    EXPECT_EQ(sizeOfItem(dir / "f"), allocated(dir / "f"));
}

TEST(ItemSize, FolderSkipsHiddenEntries) {
    Scratch dir;
    writeFile(dir / "item/visible", std::string(10'000, 'v'));
    writeFile(dir / "item/.hidden", std::string(50'000, 'h'));
    writeFile(dir / "item/.hidden-folder/inside", std::string(50'000, 'h'));
    writeFile(dir / "item/sub/deeper/file", std::string(20'000, 'd'));
    EXPECT_EQ(sizeOfItem(dir / "item"), allocated(dir / "item/visible") + allocated(dir / "item/sub/deeper/file"));
}

TEST(ItemSize, HardLinksCountPerLink) {
    Scratch dir;
    writeFile(dir / "item/a", std::string(10'000, 'a'));
    link((dir / "item/a").c_str(), (dir / "item/b").c_str());
    EXPECT_EQ(sizeOfItem(dir / "item"), 2 * allocated(dir / "item/a"));
}

TEST(ItemSize, NeverFollowsSymbolicLinks) {
    Scratch dir;
    writeFile(dir / "outside/big", std::string(100'000, 'o'));
    writeFile(dir / "item/small", std::string(1'000, 's'));
    symlink((dir / "outside").c_str(), (dir / "item/link").c_str());
    symlink((dir / "outside").c_str(), (dir / "link-item").c_str());
    // Inside a folder a link adds only its own blocks and is not entered.
    EXPECT_EQ(sizeOfItem(dir / "item"), allocated(dir / "item/small") + allocated(dir / "item/link"));
    // A link given as the item is measured as itself, not as the folder it names.
    EXPECT_EQ(sizeOfItem(dir / "link-item"), allocated(dir / "link-item"));
    EXPECT_LT(sizeOfItem(dir / "link-item"), allocated(dir / "outside/big"));
}

// A raised stop (a quit) ends a folder's walk before its next folder: the
// figure is short, and a file is still measured as itself.
TEST(ItemSize, AStopEndsTheWalk) {
    Scratch dir;
    writeFile(dir / "item/sub/file", std::string(10'000, 's'));
    writeFile(dir / "file", std::string(10'000, 'f'));
    CancelFlag stop;
    EXPECT_EQ(sizeOfItem(dir / "item", &stop), allocated(dir / "item/sub/file"));
    stop.raise();
    EXPECT_EQ(sizeOfItem(dir / "item", &stop), 0);
    EXPECT_EQ(sizeOfItem(dir / "file", &stop), allocated(dir / "file"));
}
