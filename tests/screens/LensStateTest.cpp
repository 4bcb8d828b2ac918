// The Lens view state's rules on small trees built in code: listing, path
// look-ups, ticks counted once, re-linking after the tree changed, removal.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/RemovalRegister.h"
#include "screens/survey/LensState.h"
#include "support/RemovalOutcomes.h"

using namespace tolm::screens;
using tolm::engine::FSNode;
using tolm::engine::RemovalOutcome;
using tolm::test::outcomeOf;

namespace {

using Result = RemovalOutcome::Result;

// The application's register of removals under way, as the state reads it.
struct Removals {
    tolm::model::RemovalRegister reg;
    tolm::model::RemovalRegister::Ticket ticket = 0;

    void follow(LensState& state) {
        state.setRemovals([this](const std::string& path) { return reg.removalOf(path); });
    }
    // What the removal path does with the folders begun: holds them until
    // their outcome is in.
    std::vector<NodePtr> handOver(const std::vector<NodePtr>& going) {
        std::vector<tolm::engine::ListedItem> items;
        for (const NodePtr& node : going) items.push_back(node->listed());
        ticket = reg.claim(items).ticket;
        return going;
    }
    void comeBack() { reg.release(ticket); }
};

NodePtr add(const NodePtr& parent, std::string name, std::int64_t size) {
    auto node = FSNode::addChild(parent, std::move(name), {});
    node->size = size;
    return node;
}

// "" -> /data -> a (b (c), d), e, zero
struct Tree {
    NodePtr root = std::make_shared<FSNode>();
    NodePtr data = add(root, "/data", 100);
    NodePtr a = add(data, "a", 60);
    NodePtr b = add(a, "b", 40);
    NodePtr c = add(b, "c", 30);
    NodePtr d = add(a, "d", 20);
    NodePtr e = add(data, "e", 40);
    NodePtr zero = add(data, "zero", 0);
};

}  // namespace

TEST(LensState, ListsChildrenLargestFirstWithoutEmptyOnes) {
    Tree t;
    auto f = add(t.data, "f", 40);  // equal to e: stays after it
    EXPECT_EQ(lensMapRoot(t.root), t.data);
    EXPECT_EQ(lensListItems(t.data), (std::vector<NodePtr>{t.a, t.e, f}));
    EXPECT_TRUE(lensListItems(nullptr).empty());
    add(t.root, "/other", 5);
    EXPECT_EQ(lensMapRoot(t.root), t.root);  // several scan roots: the roots are listed
}

TEST(LensState, OpensAFolderWithSubfoldersEvenWhenTheyAllMeasureNothing) {
    Tree t;
    auto filesAndHollow = add(t.data, "proj", 30);  // its own files, and empty subfolders
    auto hollow1 = add(filesAndHollow, "empty1", 0);
    auto hollow2 = add(filesAndHollow, "empty2", 0);
    EXPECT_TRUE(lensCanOpen(t.data));
    EXPECT_TRUE(lensCanOpen(t.a));
    EXPECT_FALSE(lensCanOpen(t.c));  // no subfolder
    EXPECT_TRUE(lensCanOpen(filesAndHollow));
    EXPECT_FALSE(lensCanOpen(nullptr));
    // It opens onto its subfolders, listed in its own order, with no bubble.
    EXPECT_EQ(lensListItems(filesAndHollow), (std::vector<NodePtr>{hollow1, hollow2}));
    EXPECT_FALSE(lensHasBubbles(filesAndHollow));
    EXPECT_TRUE(lensHasBubbles(t.data));
    EXPECT_FALSE(lensHasBubbles(t.c));
    EXPECT_FALSE(lensHasBubbles(nullptr));
}

TEST(LensState, FindsNodesByPathAndTitles) {
    Tree t;
    EXPECT_EQ(findNodeByPath(t.root, "/data/a/b/c"), t.c);
    EXPECT_EQ(findNodeByPath(t.root, "/data"), t.data);
    EXPECT_EQ(findNodeByPath(t.root, ""), t.root);
    EXPECT_EQ(findNodeByPath(t.root, "/data/a/x"), nullptr);
    EXPECT_EQ(findNodeByPath(t.root, "/database"), nullptr);
    EXPECT_EQ(nodeTitle("/data/a"), "a");
    EXPECT_EQ(nodeTitle("/"), "/");
    EXPECT_EQ(nodeTitle(""), "");
}

TEST(LensState, NestedTicksAreCountedOnce) {
    Tree t;
    LensState state;
    state.toggleSelection(t.a, true);
    state.toggleSelection(t.c, true);
    state.toggleSelection(t.e, true);
    EXPECT_EQ(state.selected().size(), 3u);
    EXPECT_EQ(state.selectedBytes(), 60 + 40);
    EXPECT_EQ(state.outermostSelected(), (std::vector<NodePtr>{t.a, t.e}));
    state.toggleSelection(t.a, false);
    EXPECT_EQ(state.selectedBytes(), 30 + 40);
}

// A sibling whose name extends a ticked folder's name with a character that
// sorts before "/" (" ", "-", ".") lands between the folder and its children
// in byte order; it must not hide that the child lies inside the folder.
TEST(LensState, ATickInsideATickedFolderIsNeverCountedOrMovedAgain) {
    for (const char* sibling : {"alpha x", "alpha-old", "alpha.bak", "alpha2", "beta"}) {
        SCOPED_TRACE(sibling);
        auto root = std::make_shared<FSNode>();
        auto pair = add(root, "/pair", 9'400'000);
        auto alpha = add(pair, "alpha", 4'200'000);
        auto sub = add(alpha, "sub", 4'200'000);
        auto other = add(pair, sibling, 5'200'000);
        LensState state;
        state.toggleSelection(alpha, true);
        state.toggleSelection(other, true);
        state.toggleSelection(sub, true);
        EXPECT_EQ(state.selected().size(), 3u);
        EXPECT_EQ(state.selectedBytes(), 9'400'000);
        auto outer = state.outermostSelected();
        EXPECT_EQ(outer.size(), 2u);
        EXPECT_EQ(std::count(outer.begin(), outer.end(), sub), 0);

        std::vector<std::string> asked;
        std::vector<RemovalOutcome> outcomes;
        for (const NodePtr& node : state.beginRemoval()) {
            asked.push_back(node->path());
            outcomes.push_back(outcomeOf(node->path(), Result::removed));
        }
        const qint64 movedBytes = state.finishRemoval(outcomes);
        std::sort(asked.begin(), asked.end());
        const std::vector<std::string> both = [&] {
            std::vector<std::string> paths{"/pair/alpha", other->path()};
            std::sort(paths.begin(), paths.end());
            return paths;
        }();
        EXPECT_EQ(asked, both);
        EXPECT_EQ(movedBytes, 9'400'000);
        EXPECT_TRUE(state.selected().empty());
    }
}

TEST(LensState, SelectAllTicksTheListedChildrenAndKeepsOtherLevels) {
    Tree t;
    LensState state;
    state.toggleSelection(t.c, true);
    state.selectAll(t.root);
    EXPECT_TRUE(state.isSelected("/data/a"));
    EXPECT_TRUE(state.isSelected("/data/e"));
    EXPECT_FALSE(state.isSelected("/data/zero"));
    EXPECT_TRUE(state.isSelected("/data/a/b/c"));
    state.drillInto(t.a);
    EXPECT_EQ(state.currentNode(t.root), t.a);
    state.startOver();
    EXPECT_TRUE(state.stack().empty());
    EXPECT_TRUE(state.selected().empty());
}

TEST(LensState, RelinkFollowsANewTreeAndDropsGoneFolders) {
    Tree old;
    LensState state;
    state.drillInto(old.a);
    state.drillInto(old.b);
    state.toggleSelection(old.c, true);
    state.toggleSelection(old.e, true);

    Tree fresh;  // the same paths, other nodes; then b is gone
    state.relink(fresh.root);
    EXPECT_EQ(state.stack(), (std::vector<NodePtr>{fresh.a, fresh.b}));
    EXPECT_EQ(state.selected().at("/data/e"), fresh.e);

    std::erase(fresh.a->children, fresh.b);
    state.relink(fresh.root);
    EXPECT_EQ(state.stack(), (std::vector<NodePtr>{fresh.a}));
    EXPECT_FALSE(state.isSelected("/data/a/b/c"));
    EXPECT_TRUE(state.isSelected("/data/e"));
}

TEST(LensState, RemovalMovesOuterFoldersAndKeepsFailedAndRefusedTicks) {
    Tree t;
    LensState state;
    state.toggleSelection(t.a, true);
    state.toggleSelection(t.c, true);  // goes along with a
    state.toggleSelection(t.e, true);  // cannot be moved
    state.toggleSelection(t.data, false);
    state.toggleSelection(t.d, false);
    std::vector<std::string> asked;
    for (const NodePtr& node : state.beginRemoval()) asked.push_back(node->path());
    EXPECT_EQ(asked, (std::vector<std::string>{"/data/a", "/data/e"}));
    const qint64 movedBytes = state.finishRemoval(
        {outcomeOf("/data/a", Result::removed), outcomeOf("/data/e", Result::failed, "Input/output error")});
    EXPECT_EQ(movedBytes, 60);
    EXPECT_EQ(state.selected().size(), 1u);
    EXPECT_TRUE(state.isSelected("/data/e"));
    EXPECT_FALSE(state.removing());

    // A folder the caller refused stays out of the removal, ticked; so does
    // what lies inside it.
    state.toggleSelection(t.data, true);
    EXPECT_TRUE(state.beginRemoval({"/data"}).empty());
    EXPECT_FALSE(state.removing());
    EXPECT_TRUE(state.isSelected("/data"));

    // One the removal refused stays ticked too.
    EXPECT_EQ(state.beginRemoval(), (std::vector<NodePtr>{t.data}));
    EXPECT_EQ(state.finishRemoval({outcomeOf("/data", Result::refused, "A folder the survey starts from")}), 0);
    EXPECT_TRUE(state.isSelected("/data"));
    EXPECT_TRUE(state.isSelected("/data/e"));
}

// While a removal runs, the folders it moves and everything inside them are
// busy (as the register of removals says): their ticks stay whatever the
// user does, and no second removal starts. A folder holding them is not
// busy. The outcome clears the marks; a folder it does not name failed.
TEST(LensState, FoldersBeingMovedAreBusyUntilTheOutcome) {
    Tree t;
    LensState state;
    Removals removals;
    removals.follow(state);
    state.toggleSelection(t.a, true);
    state.toggleSelection(t.zero, true);
    EXPECT_FALSE(state.removing());
    EXPECT_EQ(removals.handOver(state.beginRemoval()), (std::vector<NodePtr>{t.a, t.zero}));
    EXPECT_TRUE(state.removing());
    for (const char* path : {"/data/a", "/data/a/b/c", "/data/zero"}) EXPECT_TRUE(state.isBusy(path)) << path;
    for (const char* path : {"/data", "/data/e", "/data/ab", ""}) EXPECT_FALSE(state.isBusy(path)) << path;

    state.toggleSelection(t.a, false);  // ignored
    state.toggleSelection(t.c, true);   // inside a busy folder: ignored
    state.toggleSelection(t.e, true);
    state.selectNone();  // drops e only
    EXPECT_EQ(state.selected().size(), 2u);
    state.drillInto(t.a);
    state.selectAll(t.root);  // every child of a is busy
    EXPECT_EQ(state.selected().size(), 2u);
    EXPECT_TRUE(state.beginRemoval().empty());  // one removal at a time
    state.startOver();
    EXPECT_TRUE(state.stack().empty());
    EXPECT_EQ(state.selected().size(), 2u);

    removals.comeBack();
    EXPECT_EQ(state.finishRemoval({outcomeOf("/data/a", Result::removed)}), 60);
    EXPECT_FALSE(state.removing());
    EXPECT_FALSE(state.isBusy("/data/zero"));
    EXPECT_EQ(state.selected().size(), 1u);
    EXPECT_TRUE(state.isSelected("/data/zero"));
}

// A new survey's tree arrives while a removal of the old one's folders runs:
// the marks follow the paths into the new tree, and the outcome drops only
// the moved folder's ticks; the new tree's nodes and figures are left as the
// model has them.
TEST(LensState, AnOutcomeOfTheOldTreeTouchesOnlyItsPathsInTheNewOne) {
    Tree old;
    LensState state;
    Removals removals;
    removals.follow(state);
    state.toggleSelection(old.b, true);
    state.toggleSelection(old.e, true);
    state.drillInto(old.a);
    ASSERT_EQ(removals.handOver(state.beginRemoval({"/data/e"})), (std::vector<NodePtr>{old.b}));

    Tree fresh;
    state.relink(fresh.root);
    EXPECT_EQ(state.stack(), (std::vector<NodePtr>{fresh.a}));
    EXPECT_TRUE(state.isBusy("/data/a/b/c"));
    EXPECT_EQ(state.selected().at("/data/a/b"), fresh.b);

    removals.comeBack();
    EXPECT_EQ(state.finishRemoval({outcomeOf("/data/a/b", Result::removed)}), 40);  // as listed when it began
    EXPECT_FALSE(state.isSelected("/data/a/b"));
    EXPECT_EQ(state.selected().at("/data/e"), fresh.e);
    EXPECT_EQ(state.stack(), (std::vector<NodePtr>{fresh.a}));
    EXPECT_EQ(fresh.a->size, 60);
    EXPECT_EQ(fresh.a->children.size(), 2u);
}
