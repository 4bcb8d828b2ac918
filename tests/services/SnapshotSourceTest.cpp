/*
 * Checks how snapper's CSV output becomes snapshot records, and how SnapperSource drives the tool
 * through a child launcher. FakeSnapper answers from recorded text and keeps each request so its
 * arguments can be checked. Other tests run small shell scripts as snapper and pkexec to see what
 * a real child receives. listSnapshots asks for the configs first, then lists the one whose
 * subvolume is the given path. It keeps "not available", which has no failure text, apart from a
 * failing snapper, whose message is carried.
 */
#include "support/LocalTime.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "services/SnapperSource.h"
#include "services/Snapshots.h"
#include "support/FakeTree.h"

using namespace tolm::services;
using tolm::engine::ChildOutcome;
using tolm::engine::ChildRequest;
using tolm::test::FakeTree;

namespace {

// The shape of `snapper --csvout --iso -c root list --disable-used-space` on a
// btrfs root with apt's pre/post hook and the timeline enabled, plus one row
// with a quoted description and an impossible date.
constexpr const char* kSnapperList =
    "config,subvolume,number,default,active,type,pre-number,date,user,cleanup,description,userdata\n"
    "root,/,0,no,no,single,,,root,,current,\n"
    "root,/,1,yes,yes,single,,2026-12-01 09:00:00,root,,first root filesystem,\n"
    "root,/,2,no,no,pre,,2026-12-10 14:02:11,root,number,apt,\n"
    "root,/,3,no,no,post,2,2026-12-10 14:02:40,root,number,apt,\n"
    "root,/,4,no,no,single,,2026-12-14 18:00:01,root,timeline,timeline,\n"
    "root,/,5,no,no,single,,2026-02-30 00:00:00,root,,\"before \"\"upgrade\"\", with comma\n"
    "and a line break\",important=yes\n";

// Only the root row maps to /, which listSnapshots must find before it runs list.
constexpr const char* kConfigs = "config,subvolume\nhome,/home\nroot,/\n";

using tolm::test::localSeconds;

// Builds the outcome of a child that started and finished with the given exit status and output.
ChildOutcome answered(int exit, std::string output) {
    ChildOutcome outcome;
    outcome.started = true;
    outcome.exitStatus = exit;
    outcome.output = std::move(output);
    return outcome;
}

// A snapper that answers list-configs and list from recorded text.
struct FakeSnapper {
    std::string configs = kConfigs;
    std::string list = kSnapperList;
    int listExit = 0;
    std::vector<ChildRequest> requests;

    // The lambda captures this, so the FakeSnapper must outlive every source holding the launcher.
    // It answers by the first argument that is list-configs or list, and any other request gets
    // exit 1.
    tolm::engine::ChildLauncher launcher() {
        return [this](const ChildRequest& request) {
            requests.push_back(request);
            for (const auto& arg : request.args) {
                if (arg == "list-configs") return answered(0, configs);
                if (arg == "list") return answered(listExit, list);
            }
            return answered(1, "unexpected\n");
        };
    }
};

// Writes an executable sh script under the fake root and returns its path, for tests that need a
// real child process.
std::string script(const FakeTree& tree, const char* name, const std::string& body) {
    tree.write(std::string("/") + name, "#!/bin/sh\n" + body + "\n");
    std::string path = tree.root() + "/" + name;
    ::chmod(path.c_str(), 0755);
    return path;
}

}  // namespace

TEST(SnapperList, ParsesRecordedOutput) {
    auto snapshots = parseSnapperList(kSnapperList);
    ASSERT_EQ(snapshots.size(), 5u);  // the running system (0) is not a snapshot
    // Names are the snapper numbers as text, kept in row order.
    std::vector<std::string> names;
    for (const auto& s : snapshots) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    // Purgeable follows the cleanup column: number and timeline make a snapshot purgeable, and an
    // empty cleanup keeps it. Pre and post types mark OS updates, and single does not.
    EXPECT_FALSE(snapshots[0].isOSUpdate);
    EXPECT_FALSE(snapshots[0].purgeable);  // no cleanup algorithm: pinned
    ASSERT_TRUE(snapshots[0].date.has_value());
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*snapshots[0].date), localSeconds(2026, 12, 1, 9, 0, 0));

    EXPECT_TRUE(snapshots[1].isOSUpdate);  // pre and post: the package manager's pair
    EXPECT_TRUE(snapshots[2].isOSUpdate);
    EXPECT_TRUE(snapshots[1].purgeable);
    EXPECT_FALSE(snapshots[3].isOSUpdate);
    EXPECT_TRUE(snapshots[3].purgeable);          // timeline
    EXPECT_FALSE(snapshots[4].date.has_value());  // 30 February
    EXPECT_FALSE(snapshots[4].purgeable);

    for (const auto& s : snapshots) {
        EXPECT_EQ(s.uuid, "");
        EXPECT_EQ(s.id(), s.name);
    }
}

TEST(SnapperList, EdgeCases) {
    // A header alone, or text that is not the expected CSV, gives no snapshots.
    EXPECT_TRUE(parseSnapperList("").empty());
    EXPECT_TRUE(parseSnapperList("config,subvolume,number,type,date,cleanup\n").empty());
    EXPECT_TRUE(parseSnapperList("Unknown config.\n").empty());
    // A row whose number is not a number is dropped; the next keeps its data.
    auto snapshots = parseSnapperList("number,type,date,cleanup\nx,single,,number\n7,post,2026-01-02 03:04:05,\n");
    // Columns are found by header name, so a shorter header still works. The post row with an
    // empty cleanup is an OS update that is not purgeable.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].name, "7");
    EXPECT_TRUE(snapshots[0].isOSUpdate);
    EXPECT_FALSE(snapshots[0].purgeable);

    // parseCSV follows the usual quoting rules: commas and line breaks inside quotes are data, a
    // doubled quote is one quote, CRLF ends a row, and trailing commas give empty fields.
    auto rows = parseCSV("a,\"b,c\",\"d\"\"e\"\r\n\"multi\nline\",,\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b,c", "d\"e"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"multi\nline", "", ""}));
}

TEST(SnapperSource, ListsTheRootConfiguration) {
    FakeSnapper fake;
    SnapperSource source("/usr/bin/snapper", fake.launcher());
    SnapshotList list = listSnapshots("/", source);
    EXPECT_TRUE(list.available);
    EXPECT_EQ(list.snapshots.size(), 5u);
    // The first request is list-configs; the second lists the root config, with its arguments in
    // this exact order.
    ASSERT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(fake.requests[1].tool, "/usr/bin/snapper");
    EXPECT_EQ(fake.requests[1].args,
              (std::vector<std::string>{"--csvout", "--iso", "-c", "root", "list", "--disable-used-space"}));
}

TEST(SnapperSource, UnavailableIsAnEmptyListNotAnError) {
    FakeSnapper noRoot;
    noRoot.configs = "config,subvolume\nhome,/home\n";
    SnapperSource unconfigured("/usr/bin/snapper", noRoot.launcher());
    SnapshotList unconfiguredList = listSnapshots("/", unconfigured);
    EXPECT_FALSE(unconfiguredList.available);
    EXPECT_TRUE(unconfiguredList.failure.empty());
    EXPECT_TRUE(unconfiguredList.snapshots.empty());
    // A tool path that does not exist counts as not installed: unavailable, with no failure text.
    SnapperSource notInstalled("/nonexistent/snapper");
    EXPECT_FALSE(listSnapshots("/", notInstalled).available);
    EXPECT_TRUE(listSnapshots("/", notInstalled).failure.empty());
    EXPECT_FALSE(listSnapshots("/", NoSnapshotSource{}).available);

    bool ran = false;
    AdminRunner runner([&](const ChildRequest&) {
        ran = true;
        return ChildOutcome{};
    });
    // With no usable source, thinning and deleting both return text that starts with "failed: ",
    // and the admin runner is never called.
    EXPECT_EQ(thinSnapshots(5000000000, 4, "/", notInstalled, runner).rfind("failed: ", 0), 0u);
    EXPECT_EQ(deleteSnapshot(LocalSnapshot{"3", {}, false, true, ""}, NoSnapshotSource{}, runner).rfind("failed: ", 0),
              0u);
    EXPECT_FALSE(ran);
}

TEST(SnapperSource, DeletingAnAwkwardNameRunsOneCommandWithOneArgument) {
    FakeTree tree;
    const std::string marker = tree.root() + "/pwned";
    // snapper stand-in: answers list-configs, otherwise prints each call and
    // its arguments one per line.
    const std::string snapper =
        script(tree, "snapper",
               "if [ \"$2\" = list-configs ]; then printf 'config,subvolume\\nroot,/\\n'; "
               "exit 0; fi\nprintf 'call\\n'; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done");
    // This pkexec only execs its arguments, so what the snapper script prints is exactly what it
    // was given.
    const std::string pkexec = script(tree, "pkexec", "exec \"$@\"");
    SnapperSource source(snapper);
    AdminRunner runner(tolm::engine::runChild, pkexec);

    LocalSnapshot snapshot;
    snapshot.name = "7'; touch '" + marker + "'; echo \"$(touch " + marker + ")\";";
    std::string text = deleteSnapshot(snapshot, source, runner);
    // The name arrives as one unchanged argument and the marker never appears, so no shell parsed
    // its quotes or command substitution.
    EXPECT_EQ(text, "call\n<-c>\n<root>\n<delete>\n<" + snapshot.name + ">\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SnapperSource, ThinAsksSnapperForTheFreedSpace) {
    FakeSnapper fake;
    SnapperSource source("/usr/bin/snapper", fake.launcher());
    // The thin line is shell text holding a single-quoted tool and config, a byte target and the
    // number algorithm; the target is parsed back and must be at least the amount asked for.
    std::string line = source.thinLine(5000000000, 4, "/");
    const std::string head = "'/usr/bin/snapper' -c 'root' cleanup --free-space ";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    ASSERT_GT(line.size(), head.size() + 7);
    EXPECT_EQ(line.substr(line.size() - 7), " number");
    long long target = std::stoll(line.substr(head.size(), line.size() - head.size() - 7));
    EXPECT_GE(target, 5000000000LL);

    std::vector<std::string> ran;
    // Records the last argument of each request, which must be the whole thin line.
    AdminRunner runner([&](const ChildRequest& request) {
        ran.push_back(request.args.back());
        return answered(0, "");
    });
    EXPECT_EQ(thinSnapshots(5000000000, 4, "/", source, runner), "");
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].rfind(head, 0), 0u);
    EXPECT_EQ(source.thinLine(5000000000, 4, "/home/nowhere"), "");  // no configuration for it
}

// A snapper that is set up but refuses or fails is not "no snapshots": the
// listing carries snapper's own message.
TEST(SnapperSource, AFailingListingCarriesSnappersMessage) {
    // A listing that fails with output carries that text without its newline; one with no output
    // gets a message naming the exit status.
    FakeSnapper failing;
    failing.list = "No permissions.\n";
    failing.listExit = 1;
    FakeSnapper silent;
    silent.list = "";
    silent.listExit = 3;
    struct Case {
        FakeSnapper* fake;
        const char* failure;
    } cases[] = {{&failing, "No permissions."}, {&silent, "snapper failed with exit status 3"}};
    for (const Case& c : cases) {
        SnapperSource source("/usr/bin/snapper", c.fake->launcher());
        SnapshotList list = listSnapshots("/", source);
        EXPECT_TRUE(list.available);
        EXPECT_EQ(list.failure, c.failure);
        EXPECT_TRUE(list.snapshots.empty());
    }

    // list-configs itself failing (snapperd down, no permission) is a failure too.
    SnapperSource broken("/usr/bin/snapper",
                         [](const ChildRequest&) { return answered(1, "Failure (error.no_permissions).\n"); });
    // A failing list-configs also counts as available, with its own message, rather than as
    // unconfigured.
    SnapshotList list = listSnapshots("/", broken);
    EXPECT_TRUE(list.available);
    EXPECT_EQ(list.failure, "Failure (error.no_permissions).");
}
