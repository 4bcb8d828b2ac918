#include "model/SurveyTree.h"

#include <gtest/gtest.h>

#include "ModelTestSupport.h"

using namespace tolm;
using namespace tolm::model;
using namespace tolm::model::test;

// A removed file is no node: its bytes leave the folder that held it and
// every folder above, in each scan root that holds that folder.
TEST(SurveyTree, ARemovedFileLeavesItsFoldersSmaller) {
    auto root = makeRoot();
    root->size = 130;
    auto home = addNode(root, "/home/u", 100);
    auto projects = addNode(home, "Projects2", 30);
    projects->ownFileBytes = 30;
    projects->fileCount = 1;
    addNode(projects, "empty", 0);
    auto inner = addNode(root, "/home/u/Projects2", 30);  // a scan root inside another
    inner->ownFileBytes = 30;
    inner->fileCount = 1;

    subtractFile(root, "/home/u/Projects2/big.bin", 30);
    EXPECT_EQ(projects->size, 0);
    EXPECT_EQ(projects->ownFileBytes, 0);
    EXPECT_EQ(projects->fileCount, 0);
    EXPECT_EQ(home->size, 70);
    EXPECT_EQ(inner->size, 0);
    EXPECT_EQ(root->size, 70);  // 30 from each of the two places it was counted

    // A folder the tree does not hold changes nothing.
    subtractFile(root, "/elsewhere/f.bin", 5);
    subtractFile(nullptr, "/home/u/x", 5);
    EXPECT_EQ(home->size, 70);
}
