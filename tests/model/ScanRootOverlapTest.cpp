/*
 * Checks how scanRootConflict and rootsInside judge a candidate scan root against the roots
 * already chosen. scanRootConflict returns an overlap kind (same, sameFolder, inside, contains or
 * none) together with the existing root involved, and rootsInside lists the roots a candidate
 * would replace. The tests move from paths compared as written, to symbolic links resolved first,
 * to an injected device lookup that keeps separate devices apart, and then to bind mounts matched
 * by folder identity. The bind-mount test skips itself when no mount can be made.
 */
#include <gtest/gtest.h>

#include "model/ScanRootOverlap.h"
#include "support/TempTree.h"
#include "support/TestMount.h"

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
    // The ann/anna rows expect none, so matching goes by whole path components rather than string
    // prefixes. Whenever the overlap is none, existing is empty.
    for (const Case& c : cases) {
        const auto conflict = scanRootConflict(c.roots, c.candidate);
        EXPECT_EQ(conflict.overlap, c.overlap) << c.candidate;
        EXPECT_EQ(conflict.existing, c.existing) << c.candidate;
    }
}

// elsewhere links to home/Projects, so it resolves inside home. homeLink resolves to home itself.
TEST(ScanRootOverlap, FollowsSymbolicLinksBeforeComparing) {
    tolm::test::TempTree tree;
    tree.dir("home/Projects");
    tree.symlink(tree.path("home/Projects"), "elsewhere");
    tree.symlink(tree.path("home"), "homeLink");
    const std::vector<std::string> roots{tree.path("home")};
    EXPECT_EQ(scanRootConflict(roots, tree.path("elsewhere")).overlap, RootOverlap::inside);
    EXPECT_EQ(scanRootConflict(roots, tree.path("homeLink")).overlap, RootOverlap::same);
    // The root homeLink/Projects resolves to home/Projects, so home contains it.
    EXPECT_EQ(scanRootConflict({tree.path("homeLink/Projects")}, tree.path("home")).overlap, RootOverlap::contains);
    // tree.path("") is the temporary tree's own folder, which holds home.
    EXPECT_EQ(scanRootConflict(roots, tree.path("")).overlap, RootOverlap::contains);
}

// The survey stays on each root's device, so a folder on another device is no
// overlap, and a folder replaces only the roots on its own device.
TEST(ScanRootOverlap, OtherDevicesNeverOverlap) {
    using tolm::model::rootsInside;
    // The stub places paths beginning with /nx/media on device 2, gives paths beginning with
    // /nx/unknown no device, and puts every other path on device 1. rfind with position 0 serves
    // as a prefix test.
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
    // In the fourth row /nx covers three roots, but /nx/media/usb sits on device 2, so only the
    // two roots on device 1 appear in replaced.
    for (const Case& c : cases) {
        EXPECT_EQ(scanRootConflict(c.roots, c.candidate, devices).overlap, c.overlap) << c.candidate;
        EXPECT_EQ(rootsInside(c.roots, c.candidate, devices), c.replaced) << c.candidate;
    }
}

// A bind mount of a root is that root's folder under another path, and a
// folder inside the mount lies inside the root: found by identity, whatever
// the paths say.
TEST(ScanRootOverlap, FindsBindMountsByIdentity) {
    using tolm::model::rootsInside;
    tolm::test::TempTree tree;
    tree.dir("home/proj");
    tree.dir("mnt/home");
    tree.dir("data");
    // Making a bind mount can fail, for example without the needed rights. In that case the test
    // is skipped rather than failed.
    const auto bind = tolm::test::TestMount::bind(tree.path("home"), tree.path("mnt/home"));
    if (!bind.mounted()) GTEST_SKIP() << bind.skipReason();
    const std::string home = tree.path("home");
    const std::string proj = tree.path("home/proj");
    const std::string bound = tree.path("mnt/home");
    const std::string data = tree.path("data");
    struct Case {
        std::vector<std::string> roots;
        std::string candidate;
        RootOverlap overlap;
        std::string existing;
    };
    // sameFolder differs from same: the paths differ but name one folder, found through the bind.
    const std::vector<Case> cases{
        {{home}, bound, RootOverlap::sameFolder, home},
        {{bound}, home, RootOverlap::sameFolder, bound},
        {{home}, bound + "/proj", RootOverlap::inside, home},
        {{bound}, proj, RootOverlap::inside, bound},
        {{proj}, bound, RootOverlap::contains, proj},
        // Being a root goes before holding one.
        {{data, proj, home}, bound, RootOverlap::sameFolder, home},
        {{data}, bound, RootOverlap::none, ""},
    };
    // Each failure message names the last root of its row.
    for (const Case& c : cases) {
        const auto conflict = scanRootConflict(c.roots, c.candidate);
        EXPECT_EQ(conflict.overlap, c.overlap) << c.candidate << " against " << c.roots.back();
        EXPECT_EQ(conflict.existing, c.existing) << c.candidate << " against " << c.roots.back();
    }
    // proj lies under home, which bound mirrors, so proj is replaced. data is not.
    EXPECT_EQ(rootsInside({proj, data}, bound), std::vector<std::string>{proj});
}
