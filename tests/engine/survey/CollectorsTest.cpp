/*
 * Unit tests for the survey's collectors, each driven alone through its public calls.
 * TopFilesCollector holds at most 250 of the largest files offered and reports the size a new file
 * must beat as its threshold. InodeDeduper admits a device and inode pair once. ScanCounters
 * tallies files, folders and bytes and says when a progress message is due. TypeAggregator sums
 * the per-type tallies merged into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/survey/InodeDeduper.h"
#include "engine/survey/ScanCounters.h"
#include "engine/survey/TopFilesCollector.h"
#include "engine/survey/TypeAggregator.h"

namespace tolm::engine {
namespace {

// The path is passed as a callback, so a file the collector refuses never needs its path built.
void offerSized(TopFilesCollector& top, std::int64_t size, const std::string& path) {
    top.offer([&] { return path; }, size, {}, FileType::other);
}

TEST(TopFilesCollectorTest, FirstTwoHundredFiftyAreAllAdmitted) {
    TopFilesCollector top;
    // Multiplying by the prime 7919 spreads sizes over 1..1000; while fewer than 250 files are
    // held the threshold stays 0, so every offer is admitted.
    for (int i = 0; i < 249; ++i) offerSized(top, 1 + (i * 7919) % 1000, "f" + std::to_string(i));
    EXPECT_EQ(top.items().size(), 249u);
    EXPECT_EQ(top.threshold(), 0);
    offerSized(top, 5000, "last");
    EXPECT_EQ(top.items().size(), 250u);
    const auto items = top.items();
    const auto smallest =
        std::min_element(items.begin(), items.end(), [](auto& a, auto& b) { return a.size < b.size; });
    // Once 250 files are held, the threshold is the smallest size among them.
    EXPECT_EQ(top.threshold(), smallest->size);
}

// One file of 1000, 248 of 2000 and another of 1000 fill the 250 with a threshold of 1000; another
// 1000 ties and is refused, and 1001 evicts the earlier of the two held at 1000.
TEST(TopFilesCollectorTest, TiesFavourFilesAlreadyHeldAndEvictTheEarliestSmallest) {
    TopFilesCollector top;
    offerSized(top, 1000, "first-small");
    for (int i = 0; i < 248; ++i) offerSized(top, 2000, "big" + std::to_string(i));
    offerSized(top, 1000, "second-small");
    ASSERT_EQ(top.threshold(), 1000);

    // A tie with the threshold does not displace a held file, so the count stays at 250.
    offerSized(top, 1000, "tie");
    EXPECT_EQ(top.items().size(), 250u);
    bool makePathCalled = false;
    top.offer(
        [&] {
            makePathCalled = true;
            return std::string("never");
        },
        1000, {}, FileType::other);
    EXPECT_FALSE(makePathCalled);

    offerSized(top, 1001, "newcomer");
    const auto items = top.items();
    ASSERT_EQ(items.size(), 250u);
    // Items keep arrival order, so once first-small is evicted, big0 comes first.
    EXPECT_EQ(items.front().path, "big0");  // the earliest smallest went
    EXPECT_EQ(items.back().path, "newcomer");
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](auto& f) { return f.path == "second-small"; }));
    EXPECT_EQ(top.threshold(), 1000);
}

TEST(TopFilesCollectorTest, InvariantsHoldUnderRandomisedOffers) {
    // Twenty seeded rounds alternate between sizes 1..50, which are rich in ties, and
    // 1..1,000,000.
    std::mt19937_64 random(12345);
    for (int round = 0; round < 20; ++round) {
        TopFilesCollector top;
        std::vector<std::int64_t> offered;
        const int count = std::uniform_int_distribution<int>(1, 3000)(random);
        std::uniform_int_distribution<std::int64_t> size(1, round % 2 ? 50 : 1'000'000);
        for (int i = 0; i < count; ++i) {
            const std::int64_t s = size(random);
            offered.push_back(s);
            // Offers at or below the threshold are skipped, as a caller would skip them, yet are
            // still recorded as offered.
            if (s > top.threshold()) offerSized(top, s, std::to_string(i));
        }
        const auto items = top.items();
        ASSERT_EQ(items.size(), std::min<std::size_t>(250, offered.size()));
        std::int64_t smallestHeld = items.front().size;
        std::set<std::string> held;
        for (const auto& f : items) {
            smallestHeld = std::min(smallestHeld, f.size);
            held.insert(f.path);
        }
        // Every file not held must be no larger than the smallest one held.
        for (int i = 0; i < count; ++i) {
            if (!held.count(std::to_string(i))) {
                EXPECT_LE(offered[i], smallestHeld) << "round " << round << " file " << i;
            }
        }
        // The held sizes are exactly the largest offered sizes.
        std::vector<std::int64_t> sortedOffered = offered;
        std::sort(sortedOffered.rbegin(), sortedOffered.rend());
        sortedOffered.resize(items.size());
        std::vector<std::int64_t> heldSizes;
        for (const auto& f : items) heldSizes.push_back(f.size);
        std::sort(heldSizes.rbegin(), heldSizes.rend());
        EXPECT_EQ(heldSizes, sortedOffered);
        // The threshold equals the smallest held size only once the collector is full.
        if (items.size() == 250) {
            EXPECT_EQ(top.threshold(), smallestHeld);
        }
    }
}

// Pairs are keyed on both device and inode: a repeat is refused, while the same inode on another
// device, a device that differs only in its upper bits, and an inode 16 apart are all new.
TEST(InodeDeduperTest, CountsEachDeviceAndInodeOnce) {
    InodeDeduper deduper;
    EXPECT_TRUE(deduper.insert(1, 42));
    EXPECT_FALSE(deduper.insert(1, 42));
    EXPECT_TRUE(deduper.insert(2, 42));
    // Devices differing only above 32 bits are different devices.
    const dev_t high = static_cast<dev_t>(1) << 40 | 1;
    EXPECT_TRUE(deduper.insert(high, 42));
    EXPECT_TRUE(deduper.insert(1, 42 + 16));  // same shard, other inode
}

TEST(ScanCountersTest, PacesProgressEveryTwentyThousandEntries) {
    ScanCounters counters;
    ScanCounters::Snapshot due;
    // The first call adds 19,999 files plus the folder itself, reaching 20,000 at once, so it
    // returns true and fills due with the totals.
    EXPECT_TRUE(counters.addDirectory(19999, 100, &due));
    EXPECT_EQ(due.files, 19999);
    EXPECT_EQ(due.dirs, 1);
    EXPECT_EQ(due.bytes, 100);
    EXPECT_FALSE(counters.addDirectory(0, 0));  // an empty folder adds 1
    EXPECT_FALSE(counters.addDirectory(19997, 0));
    EXPECT_TRUE(counters.addDirectory(0, 0));  // 1 + 19998 + 1 = 20,000
    counters.addBlocked();
    const auto counts = counters.snapshot();
    // 19,999 + 19,997 files in four folders; addBlocked counts apart from the pacing total.
    EXPECT_EQ(counts.files, 39996);
    EXPECT_EQ(counts.dirs, 4);
    EXPECT_EQ(counts.blocked, 1);
}

// TypeTally is {bytes, count}: an empty merge adds no type, the same three-video tally merged
// twice gives count 6, and tallyOf reads a type never merged as zero.
TEST(TypeAggregatorTest, MergesLocalTallies) {
    TypeAggregator types;
    types.merge(LocalTypeTallies{});
    EXPECT_TRUE(types.totals().empty());

    LocalTypeTallies local;
    local.add(FileType::video, 0);
    local.add(FileType::video, 0);
    local.add(FileType::video, 0);
    types.merge(local);
    types.merge(local);
    LocalTypeTallies images;
    images.add(FileType::image, 500);
    types.merge(images);

    const TypeTotals totals = types.totals();
    EXPECT_EQ(totals.size(), 2u);
    EXPECT_EQ(tallyOf(totals, FileType::video), (TypeTally{0, 6}));
    EXPECT_EQ(tallyOf(totals, FileType::image), (TypeTally{500, 1}));
    EXPECT_EQ(tallyOf(totals, FileType::audio), (TypeTally{0, 0}));
}

}  // namespace
}  // namespace tolm::engine
