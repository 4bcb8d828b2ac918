#include <gtest/gtest.h>

#include "model/ScanRootOverlap.h"
#include "support/TempTree.h"

using tolm::model::RootOverlap;
using tolm::model::scanRootConflict;

TEST(ScanRootOverlap, ComparesWholePathComponents) {
    struct Case {
        std::vector<std::string> roots;
        std::string candidate;
        RootOverlap overlap;
        std::string existing;
    };
    // Paths that do not exist are compared as written, normalised.
    const std::vector<Case> cases{
        {{"/nx/home/ann"}, "/nx/home/ann", RootOverlap::same, "/nx/home/ann"},
        {{"/nx/home/ann"}, "/nx/home/ann/", RootOverlap::same, "/nx/home/ann"},
        {{"/nx/home/ann"}, "/nx/home/ann/./Music/..", RootOverlap::same, "/nx/home/ann"},
        {{"/nx/home/ann"}, "/nx/home/ann/Music", RootOverlap::inside, "/nx/home/ann"},
        {{"/nx/home/ann/Music"}, "/nx/home/ann", RootOverlap::contains, "/nx/home/ann/Music"},
        {{"/nx/home/ann"}, "/nx/home/anna", RootOverlap::none, ""},
        {{"/nx/home/anna"}, "/nx/home/ann", RootOverlap::none, ""},
        {{"/nx/data", "/nx/home/ann"}, "/nx/home/ann/x", RootOverlap::inside, "/nx/home/ann"},
        {{"/"}, "/nx/data", RootOverlap::inside, "/"},
        {{"/nx/data"}, "/", RootOverlap::contains, "/nx/data"},
        {{}, "/nx/data", RootOverlap::none, ""},
    };
    for (const Case& c : cases) {
        const auto conflict = scanRootConflict(c.roots, c.candidate);
        EXPECT_EQ(conflict.overlap, c.overlap) << c.candidate;
        EXPECT_EQ(conflict.existing, c.existing) << c.candidate;
    }
}

TEST(ScanRootOverlap, FollowsSymbolicLinksBeforeComparing) {
    tolm::test::TempTree tree;
    tree.dir("home/Projects");
    tree.symlink(tree.path("home/Projects"), "elsewhere");
    tree.symlink(tree.path("home"), "homeLink");
    const std::vector<std::string> roots{tree.path("home")};
    EXPECT_EQ(scanRootConflict(roots, tree.path("elsewhere")).overlap, RootOverlap::inside);
    EXPECT_EQ(scanRootConflict(roots, tree.path("homeLink")).overlap, RootOverlap::same);
    EXPECT_EQ(scanRootConflict({tree.path("homeLink/Projects")}, tree.path("home")).overlap,
              RootOverlap::contains);
    EXPECT_EQ(scanRootConflict(roots, tree.path("")).overlap, RootOverlap::contains);
}
