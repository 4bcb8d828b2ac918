/*
 * Checks the fixed administrator commands against a runner that records lines. A DNS flush runs
 * its line only when the resolver's socket file exists under the given root; otherwise it runs
 * nothing and returns a fixed sentence. A memory purge runs its fixed line and passes the runner's
 * answer back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdminCommands.h"
#include "services/AdminRunner.h"
#include "support/FakeTree.h"

using namespace tolm::services;
using tolm::test::FakeTree;

namespace {

// Records every line it is asked to run and answers with a fixed text.
struct FakeRun {
    // Every line the runner was handed, in order; answer is returned for each.
    std::vector<std::string> lines;
    std::string answer = "done";
    AdminRun runner() {
        return [this](std::string_view line) {
            lines.emplace_back(line);
            return answer;
        };
    }
};

}  // namespace

TEST(AdminCommands, FlushesOnlyWhenTheResolverRuns) {
    FakeTree withResolver;
    // The first tree holds only the socket file, while the second holds only the stub
    // configuration file, which does not count as a running cache.
    withResolver.write("/run/systemd/resolve/io.systemd.Resolve", "");
    FakeTree withoutResolver;
    withoutResolver.write("/run/systemd/resolve/stub-resolv.conf", "nameserver 127.0.0.53\n");

    struct Case {
        const FakeTree* tree;
        const char* answer;
        std::vector<std::string> lines;
        std::string text;
    };
    // With the resolver, the runner's answer comes back verbatim, "cancelled" included. Without
    // it, no line is run, so no prompt appears and the fixed sentence is returned.
    for (const Case& c : {
             Case{&withResolver, "done", {kFlushDNSLine}, "done"},
             Case{&withResolver, "cancelled", {kFlushDNSLine}, "cancelled"},
             Case{&withoutResolver, "done", {}, kNoDNSCacheText},
         }) {
        FakeRun run;
        run.answer = c.answer;
        EXPECT_EQ(dnsCacheRunning(c.tree->root()), !c.lines.empty());
        EXPECT_EQ(flushDNSCache(run.runner(), c.tree->root()), c.text);
        EXPECT_EQ(run.lines, c.lines) << "no prompt without a DNS cache";
    }
    EXPECT_EQ(std::string(kNoDNSCacheText), "No DNS cache is running on this computer \u2014 nothing to flush.");
}

TEST(AdminCommands, PurgeRunsTheFixedLine) {
    FakeRun run;
    run.answer = "3 pages";
    EXPECT_EQ(purgeMemory(run.runner()), "3 pages");
    // The purge is a single line that chains sync and the cache drop with &&.
    EXPECT_EQ(run.lines, std::vector<std::string>{"/bin/sync && echo 3 > /proc/sys/vm/drop_caches"});
}
