/*
 * Tests the probe that decides whether the app may read the home folder, its .config and its
 * .local/share. The decision rules run against FakeOps, which returns a fixed errno for each path
 * and records what was asked, so no disk is touched. The system ops are then run against a
 * temporary tree. The rules pinned here: EACCES or EPERM on a folder means no access and names
 * that folder; the first refusal in probe order wins and ends probing; ENOENT and any other error
 * decide nothing.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "app/FullDiskAccessProbe.h"
#include "support/TempTree.h"

using tolm::app::accessProbeFolders;
using tolm::app::checkFullDiskAccess;
using tolm::app::ProbeFileOps;

namespace {

// Answers with a fixed errno per folder (0 when absent from the map) and
// records the folders asked for.
struct FakeOps {
    // Path to the errno that listFolder returns for it; a path not in the map lists successfully
    // with 0.
    std::map<std::string, int> errors;
    // Every path passed to listFolder, in call order, so a test can see where probing stopped.
    std::vector<std::string> asked;

    ProbeFileOps ops() {
        // The lambda captures this, so the FakeOps must outlive the returned ops; each test keeps
        // the fake alive across the check.
        return ProbeFileOps{[this](const std::string& path) {
            asked.push_back(path);
            const auto found = errors.find(path);
            return found == errors.end() ? 0 : found->second;
        }};
    }
};

}  // namespace

TEST(FullDiskAccessProbe, ProbesHomeConfigAndDataInOrder) {
    const std::vector<std::string> expected{"/home/ann", "/home/ann/.config", "/home/ann/.local/share"};
    EXPECT_EQ(accessProbeFolders("/home/ann"), expected);
    // A trailing slash on the home gives the same three paths, with no doubled slash.
    EXPECT_EQ(accessProbeFolders("/home/ann/"), expected);
    // For a home of "/" the config path is "/.config", not "//.config".
    EXPECT_EQ(accessProbeFolders("/").at(1), "/.config");
}

TEST(FullDiskAccessProbe, DecisionRules) {
    const std::string home = "/home/ann";
    const std::string config = home + "/.config";
    const std::string data = home + "/.local/share";
    struct Case {
        const char* name;
        std::map<std::string, int> errors;
        bool access;
        std::string blocked;
    };
    // In "missing then denied", ENOENT on config does not stop the probe: data is still listed,
    // and its EACCES names data.
    const std::vector<Case> cases{
        {"all listed", {}, true, ""},
        {"home denied", {{home, EACCES}}, false, home},
        {"home not permitted", {{home, EPERM}}, false, home},
        {"config denied after home listed", {{config, EACCES}}, false, config},
        {"data not permitted", {{data, EPERM}}, false, data},
        {"first refusal is named", {{config, EACCES}, {data, EACCES}}, false, config},
        {"all missing", {{home, ENOENT}, {config, ENOENT}, {data, ENOENT}}, true, ""},
        {"other errors decide nothing", {{home, ENOTDIR}, {config, EIO}, {data, ENAMETOOLONG}}, true, ""},
        {"missing then denied", {{config, ENOENT}, {data, EACCES}}, false, data},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so errors and asked never carry over between cases.
        FakeOps fake{c.errors, {}};
        const auto check = checkFullDiskAccess(home, fake.ops());
        EXPECT_EQ(check.hasAccess, c.access) << c.name;
        EXPECT_EQ(check.blockedFolder, c.blocked) << c.name;
    }
}

TEST(FullDiskAccessProbe, StopsAtTheFirstRefusal) {
    FakeOps fake{{{"/h", EACCES}}, {}};
    EXPECT_FALSE(checkFullDiskAccess("/h", fake.ops()).hasAccess);
    // Only the home was asked: its refusal ended the check before config and data were listed.
    EXPECT_EQ(fake.asked, std::vector<std::string>{"/h"});
}

TEST(FullDiskAccessProbe, ListsRealFolders) {
    tolm::test::TempTree tree;
    const std::string home = tree.path();
    const ProbeFileOps ops = ProbeFileOps::system();
    EXPECT_EQ(ops.listFolder(home), 0);
    EXPECT_EQ(ops.listFolder(home + "/missing"), ENOENT);
    // A single 5000-character name is longer than the system allows, so the real listing reports
    // ENAMETOOLONG rather than ENOENT.
    EXPECT_EQ(ops.listFolder(home + "/" + std::string(5000, 'x')), ENAMETOOLONG);
    // Nothing below the home yet: only the home itself can be listed.
    EXPECT_TRUE(checkFullDiskAccess(home, ops).hasAccess);
}

TEST(FullDiskAccessProbe, PipeOrFileAtAProbedPathNeitherHangsNorDecides) {
    tolm::test::TempTree tree;
    const std::string home = tree.path();
    // Opening a FIFO for reading blocks until a writer appears, unless the
    // probe opens without blocking.
    tree.fifo(".config");
    tree.file(".local/share", 12);

    const ProbeFileOps ops = ProbeFileOps::system();
    // A FIFO and a regular file at a probed path both report ENOTDIR, which decides nothing, so
    // access still holds.
    EXPECT_EQ(ops.listFolder(home + "/.config"), ENOTDIR);
    EXPECT_EQ(ops.listFolder(home + "/.local/share"), ENOTDIR);
    EXPECT_TRUE(checkFullDiskAccess(home, ops).hasAccess);
}
