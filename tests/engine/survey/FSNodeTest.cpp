/*
 * Tests FSNode trees built with addChild. A node's path is joined from the root's children down.
 * Children are held by strong pointers in insertion order, and parents by weak ones, so a held
 * node outlives the root that made it. Both building a path and freeing a tree must cope with
 * chains far deeper than recursion could handle.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/survey/FSNode.h"

namespace tolm::engine {
namespace {

// The root's path is empty and its children carry absolute names, so "/" plus "Applications" joins
// to /Applications without a doubled slash; names are raw bytes, 0xFF included.
TEST(FSNodeTest, PathsFromTheRootDown) {
    auto root = std::make_shared<FSNode>();
    auto slash = FSNode::addChild(root, "/", {});
    auto apps = FSNode::addChild(slash, "Applications", {});
    auto home = FSNode::addChild(root, "/home/u", {});
    auto deep = FSNode::addChild(FSNode::addChild(home, "a", {}), "b\xff", {});

    EXPECT_EQ(root->path(), "");
    EXPECT_EQ(slash->path(), "/");
    EXPECT_EQ(apps->path(), "/Applications");
    EXPECT_EQ(home->path(), "/home/u");
    EXPECT_EQ(deep->path(), "/home/u/a/b\xff");
    EXPECT_EQ(apps->parent.lock(), slash);
    EXPECT_TRUE(root->parent.expired());
}

TEST(FSNodeTest, ChildrenKeepOrderAndParentIsWeak) {
    auto root = std::make_shared<FSNode>();
    auto a = FSNode::addChild(root, "/a", {});
    auto b = FSNode::addChild(root, "/b", {});
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0], a);
    EXPECT_EQ(root->children[1], b);

    // A view holding a node keeps it usable after the tree is dropped.
    std::weak_ptr<FSNode> watchRoot = root;
    root.reset();
    EXPECT_TRUE(watchRoot.expired());
    EXPECT_EQ(a->path(), "/a");
}

TEST(FSNodeTest, DeepChainPathIsIterative) {
    auto root = std::make_shared<FSNode>();
    auto node = FSNode::addChild(root, "/r", {});
    for (int i = 0; i < 20000; ++i) node = FSNode::addChild(node, "d", {});
    // /r plus 20,000 "/d" segments gives 2 + 20,000 × 2 characters.
    EXPECT_EQ(node->path().size(), 2u + 20000u * 2u);
}

TEST(FSNodeTest, DroppingAVeryDeepTreeDoesNotRecurse) {
    auto root = std::make_shared<FSNode>();
    std::weak_ptr<FSNode> leaf;
    {
        auto node = FSNode::addChild(root, "/r", {});
        for (int i = 0; i < 1000000; ++i) node = FSNode::addChild(node, "d", {});
        leaf = node;
    }
    // A chain a million deep is freed when root goes; the leaf expiring shows every node was
    // released.
    root.reset();
    EXPECT_TRUE(leaf.expired());
}

TEST(FSNodeTest, AKeptSubtreeSurvivesTheRoot) {
    auto root = std::make_shared<FSNode>();
    auto a = FSNode::addChild(root, "/a", {});
    auto b = FSNode::addChild(a, "b", {});
    std::weak_ptr<FSNode> c = FSNode::addChild(b, "c", {});
    b.reset();
    // Holding a keeps b alive through a's children, and b keeps c; c's path still climbs through b
    // to a, which ends it once root has expired.
    root.reset();
    ASSERT_EQ(a->children.size(), 1u);
    EXPECT_FALSE(c.expired());
    EXPECT_EQ(c.lock()->path(), "/a/b/c");
}

}  // namespace
}  // namespace tolm::engine
