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
    EXPECT_EQ(scanRootConflict({tree.path("homeLink/Projects")}, tree.path("home")).overlap, RootOverlap::contains);
    EXPECT_EQ(scanRootConflict(roots, tree.path("")).overlap, RootOverlap::contains);
}

// The survey stays on each root's device, so a folder on another device is no
// overlap, and a folder replaces only the roots on its own device.
TEST(ScanRootOverlap, OtherDevicesNeverOverlap) {
    using tolm::model::rootsInside;
    const tolm::model::DeviceOf devices = [](const std::string& path) -> std::optional<std::uint64_t> {
        if (path.rfind("/nx/media", 0) == 0) return 2;  // a drive mounted inside the home folder
        if (path.rfind("/nx/unknown", 0) == 0) return std::nullopt;
        return 1;
    };
    struct Case {
        std::vector<std::string> roots;
        std::string candidate;
        RootOverlap overlap;
        std::vector<std::string> replaced;
    };
    const std::vector<Case> cases{
        {{"/nx"}, "/nx/media/usb", RootOverlap::none, {}},
        {{"/nx/media/usb"}, "/nx", RootOverlap::none, {}},
        {{"/nx/home"}, "/nx/home/unknown", RootOverlap::inside, {}},  // unreadable device: assume one
        {{"/nx/home", "/nx/data", "/nx/media/usb"}, "/nx", RootOverlap::contains, {"/nx/home", "/nx/data"}},
        {{"/nx/home/ann", "/nx/home/bob"}, "/nx/home", RootOverlap::contains, {"/nx/home/ann", "/nx/home/bob"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanRootConflict(c.roots, c.candidate, devices).overlap, c.overlap) << c.candidate;
        EXPECT_EQ(rootsInside(c.roots, c.candidate, devices), c.replaced) << c.candidate;
    }
}
