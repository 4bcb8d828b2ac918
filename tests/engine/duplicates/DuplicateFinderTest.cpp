#include "engine/duplicates/DuplicateFinder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/FileCopy.h"
#include "support/ReclaimFixtures.h"
#include "support/TestMount.h"

using namespace tolm::engine;
using namespace tolm::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Paths of each group, in result order.
std::vector<std::vector<std::string>> pathsOf(const std::vector<DuplicateGroup>& groups) {
    std::vector<std::vector<std::string>> result;
    for (const DuplicateGroup& group : groups) result.push_back(group.paths());
    return result;
}

std::vector<DuplicateGroup> find(const std::vector<std::string>& roots, std::int64_t minSize = 1, bool hidden = false) {
    DuplicateSearch search;
    search.roots = roots;
    search.minSize = minSize;
    search.includeHidden = hidden;
    return findDuplicates(search);
}

// Content of `size` bytes made from `seed`, different for every seed.
std::string content(std::size_t size, char seed) {
    std::string bytes(size, seed);
    for (std::size_t i = 0; i < size; i += 97) bytes[i] = static_cast<char>(seed + i / 97);
    return bytes;
}

}  // namespace

TEST(DuplicateFinder, NothingToFind) {
    Scratch dir;
    EXPECT_THAT(find({}), IsEmpty());
    EXPECT_THAT(find({dir / "missing"}), IsEmpty());
    writeFile(dir / "a", "same");
    writeFile(dir / "b", "other");
    EXPECT_THAT(find({dir.path()}), IsEmpty());
}

TEST(DuplicateFinder, MinimumSizeIsInclusive) {
    Scratch dir;
    writeFile(dir / "small/a", content(99, 's'));
    writeFile(dir / "small/b", content(99, 's'));
    writeFile(dir / "exact/a", content(100, 'e'));
    writeFile(dir / "exact/b", content(100, 'e'));
    const auto groups = find({dir.path()}, 100);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_THAT(groups[0].paths(), ElementsAre(dir / "exact/a", dir / "exact/b"));
    EXPECT_EQ(groups[0].size, 100);
    EXPECT_EQ(find({dir.path()}, 99).size(), 2u);
}

TEST(DuplicateFinder, GroupFieldsAndKey) {
    Scratch dir;
    writeFile(dir / "a", "abc");
    writeFile(dir / "b", "abc");
    const auto groups = find({dir.path()});
    ASSERT_EQ(groups.size(), 1u);
    // SHA-256("abc"), then the size.
    EXPECT_EQ(groups[0].hash, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad-3");
    EXPECT_EQ(groups[0].size, 3);
    EXPECT_EQ(groups[0].wastedBytes(), 3);
    struct stat st;
    ASSERT_EQ(lstat((dir / "b").c_str(), &st), 0);
    const DuplicateCopy& second = groups[0].copies[1];
    EXPECT_EQ(second.id, (FileID{st.st_dev, st.st_ino}));
    EXPECT_EQ(second.modTime, timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
}

TEST(DuplicateFinder, MultiBlockDigestIsTheWholeFile) {
    Scratch dir;
    // 2.5 MiB + 3 bytes: three blocks, the last one short.
    std::string bytes(2 * 1048576 + 1048576 / 2 + 3, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 1048576) % 251);
    writeFile(dir / "a", bytes);
    writeFile(dir / "b", bytes);
    const auto groups = find({dir.path()});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].hash, "369c0168922a0fbd1a669237166716558249d17db5147934e1a4b140cffe78d7-2621443");
}

TEST(DuplicateFinder, EqualSizeDifferentContent) {
    // Where size-mates differ: in the first block, in a later block, in the
    // last byte; and files of one block or less.
    struct Case {
        std::size_t size;
        std::size_t differAt;
    };
    const Case cases[] = {{1, 0},
                          {4096, 4095},
                          {1048576, 1048575},
                          {1048577, 1048576},
                          {3 * 1048576 + 5, 10},
                          {3 * 1048576 + 5, 2 * 1048576 + 1},
                          {3 * 1048576 + 5, 3 * 1048576 + 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", differing at " << c.differAt);
        Scratch dir;
        const std::string one = content(c.size, 'q');
        std::string two = one;
        two[c.differAt] = static_cast<char>(two[c.differAt] ^ 0x55);
        writeFile(dir / "1", one);
        writeFile(dir / "2", two);
        EXPECT_THAT(find({dir.path()}), IsEmpty());
        writeFile(dir / "3", two);
        EXPECT_THAT(pathsOf(find({dir.path()})), ElementsAre(ElementsAre(dir / "2", dir / "3")));
    }
}

TEST(DuplicateFinder, SizeMatesWithEqualFirstBlocksSplitByContent) {
    // Files longer than one block, all with the same first block; letters
    // name the content further on. Groups listed by their files' numbers.
    struct Case {
        const char* contents;
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {"AA", {{1, 2}}},           {"AB", {}},  {"AABB", {{1, 2}, {3, 4}}}, {"ABB", {{2, 3}}},
        {"ABAB", {{1, 3}, {2, 4}}}, {"ABC", {}}, {"AAAA", {{1, 2, 3, 4}}},   {"ABCB", {{2, 4}}},
    };
    const std::size_t size = 2 * 1048576 + 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        Scratch dir;
        const std::string base = content(size, 'z');
        const std::string letters = c.contents;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            std::string bytes = base;
            bytes[1048576 + 77] = letters[i];
            writeFile(dir / ("f" + std::to_string(i + 1)), bytes);
        }
        std::vector<std::vector<std::string>> expected;
        for (const auto& group : c.groups) {
            std::vector<std::string> paths;
            for (int n : group) paths.push_back(dir / ("f" + std::to_string(n)));
            expected.push_back(paths);
        }
        EXPECT_EQ(pathsOf(find({dir.path()})), expected);
    }
}

TEST(DuplicateFinder, SameSizeSetsSplitWhereverTheyDiffer) {
    // Four files of one size: 1 and 3 equal, 2 and 4 each changed at one
    // place, around where a cheap first look at a file could stop: the first
    // byte, the edges of a 4 KiB page at either end, the middle, the last byte.
    const std::size_t sizes[] = {4096, 16384, 16385, 65536 + 8, 3 * 1048576 + 5};
    for (const std::size_t size : sizes) {
        const std::size_t places[] = {0, 4095, 4096, size / 2, size - 4097, size - 4096, size - 8, size - 1};
        for (const std::size_t place : places) {
            if (place >= size) continue;
            SCOPED_TRACE(testing::Message() << "size " << size << ", differing at " << place);
            Scratch dir;
            const std::string base = content(size, 'k');
            std::string two = base;
            std::string four = base;
            two[place] = static_cast<char>(two[place] ^ 0x01);
            four[place] = static_cast<char>(four[place] ^ 0x80);
            writeFile(dir / "1", base);
            writeFile(dir / "2", two);
            writeFile(dir / "3", base);
            writeFile(dir / "4", four);
            EXPECT_THAT(pathsOf(find({dir.path()})), ElementsAre(ElementsAre(dir / "1", dir / "3")));
        }
    }
}

TEST(DuplicateFinder, EachFileIsOpenedAtMostTwice) {
    // Files longer than a read block that agree in their first block: 12
    // differ in the last byte, 10 in the middle, 2 are equal. Each is opened
    // once for a first look and at most once more for its digest, however
    // many size-mates it has, never once for every other file.
    constexpr std::size_t kSize = 2 * 1048576 + 8;
    Scratch dir;
    const std::string base = content(kSize, 'o');
    for (int i = 0; i < 24; ++i) {
        std::string bytes = base;
        const std::size_t place = i < 12 ? kSize - 1 : kSize / 2 + 1048576 / 2;
        if (i < 22) bytes[place] = static_cast<char>(bytes[place] ^ (1 + i));
        writeFile(dir / ("f" + std::to_string(100 + i)), bytes);
    }
    std::mutex mutex;
    std::map<std::string, int> opens;
    DuplicateSearch search;
    search.roots = {dir.path()};
    search.openFile = [&](const char* path) {
        std::lock_guard lock(mutex);
        ++opens[path];
        return openCandidate(path);
    };
    EXPECT_THAT(pathsOf(findDuplicates(search)), ElementsAre(ElementsAre(dir / "f122", dir / "f123")));
    ASSERT_EQ(opens.size(), 24u);
    for (const auto& [path, count] : opens) EXPECT_LE(count, 2) << path;
}

TEST(DuplicateFinder, ThousandsOfSameSizeFilesAreSpreadOverEveryThread) {
    // 2,000 files of one size: 1,000 differ only in their last bytes, 990
    // only in the middle, and 10 are copies of one another. Each file is
    // opened at most twice (a first look, then its digest when that look
    // matched a size-mate's), never once per other file, and every worker
    // thread takes part in both: a worker's first open of each kind waits
    // until every worker has made one, which only happens when the work of
    // one size group is handed to all of them.
    constexpr std::size_t kWorkers = 4;
    constexpr std::size_t kSize = 20000;
    Scratch dir;
    const std::string base = content(kSize, 'g');
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = base;
        const std::string number = std::to_string(100000 + i);
        if (i < 1000) {
            bytes.replace(kSize - number.size(), number.size(), number);
        } else if (i < 1990) {
            bytes.replace(kSize / 2, number.size(), number);
        }
        names.push_back("f" + number);
        writeFile(dir / names.back(), bytes);
    }

    struct Rendezvous {
        std::mutex mutex;
        std::condition_variable arrived;
        std::map<std::string, int> opens;            // per path
        std::set<std::thread::id> threadsByOpen[2];  // first open of a file, second open
        std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    } meet;
    CancelFlag cancel;
    DuplicateSearch search;
    search.roots = {dir.path()};
    search.workers = static_cast<int>(kWorkers);
    search.cancel = &cancel;
    search.openFile = [&](const char* path) {
        std::unique_lock lock(meet.mutex);
        const int open = meet.opens[path]++;
        if (open < 2) {
            auto& threads = meet.threadsByOpen[open];
            if (threads.insert(std::this_thread::get_id()).second) {
                meet.arrived.notify_all();
                // Bounded, so that a finder that keeps the group on one
                // thread fails the count below instead of hanging.
                meet.arrived.wait_until(lock, meet.giveUp, [&] { return threads.size() == kWorkers; });
            }
        }
        return openCandidate(path);
    };
    // No test may hang: a finder that reads each file once per other file
    // would take far longer than this.
    std::mutex watch;
    std::condition_variable found;
    bool done = false;
    std::thread watchdog([&, deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120)] {
        std::unique_lock lock(watch);
        found.wait_until(lock, deadline, [&] { return done; });
        cancel.raise();
    });
    const auto groups = findDuplicates(search);
    {
        const std::lock_guard lock(watch);
        done = true;
    }
    found.notify_all();
    watchdog.join();

    // The group: the ten files no change was made to, first in walk order first.
    std::vector<std::string> copies;
    for (std::size_t i = 1990; i < 2000; ++i) copies.push_back(dir / names[i]);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].paths(), copies);

    int most = 0;
    int twice = 0;
    for (const auto& [path, opens] : meet.opens) {
        most = std::max(most, opens);
        twice += opens == 2 ? 1 : 0;
    }
    EXPECT_EQ(meet.opens.size(), 2000u);
    EXPECT_LE(most, 2);
    EXPECT_EQ(twice, 1000);  // the 990 that differ in the middle and the 10 copies
    EXPECT_EQ(meet.threadsByOpen[0].size(), kWorkers);
    EXPECT_EQ(meet.threadsByOpen[1].size(), kWorkers);
}

TEST(DuplicateFinder, LargestWasteFirst) {
    Scratch dir;
    for (const char* name : {"ten/1", "ten/2", "ten/3"}) writeFile(dir / name, content(1000, 't'));
    for (const char* name : {"twenty/1", "twenty/2"}) writeFile(dir / name, content(2000, 'w'));
    for (const char* name : {"thirty/1", "thirty/2"}) writeFile(dir / name, content(3000, 'h'));
    const auto groups = find({dir.path()});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size, 3000);
    EXPECT_EQ(groups[1].wastedBytes(), 2000);
    EXPECT_EQ(groups[2].wastedBytes(), 2000);
    std::set<std::string> hashes;
    for (const auto& group : groups) hashes.insert(group.hash);
    EXPECT_EQ(hashes.size(), 3u);
}

TEST(DuplicateFinder, HiddenEntries) {
    Scratch dir;
    writeFile(dir / "a", "same");
    writeFile(dir / "b", "same");
    writeFile(dir / ".dot", "same");
    writeFile(dir / ".hidden/c", "same");
    writeFile(dir / "sub/.dot", "same");
    EXPECT_THAT(pathsOf(find({dir.path()})), ElementsAre(ElementsAre(dir / "a", dir / "b")));
    const auto all = find({dir.path()}, 1, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].copies.size(), 5u);
    // A hidden root is still walked: only the entries below it are tested.
    EXPECT_EQ(find({dir / ".hidden", dir.path()}).at(0).copies.front().path, dir / ".hidden/c");
}

TEST(DuplicateFinder, SkippedAreas) {
    struct Case {
        const char* path;
        bool candidate;
    };
    const Case cases[] = {
        {"x/node_modules/f", false},
        {"x/node_modules/deep/er/f", false},
        {"r/.git/objects/f", false},
        {"Tool.app/Contents/f", false},
        {"Kit.framework/Versions/f", false},
        {"home/Library/Caches/f", false},
        {"a/node_modules/b.app/f", false},
        {"Caches/f", true},
        {"Library/Cache/f", true},
        {"my.app", true},
        {"node_modules", true},
        {"x.framework", true},
        {"apps/f", true},
    };
    Scratch dir;
    writeFile(dir / "reference", "same");
    std::vector<std::string> expected{dir / "reference"};
    for (const Case& c : cases) {
        writeFile(dir / c.path, "same");
        if (c.candidate) expected.push_back(dir / c.path);
    }
    std::sort(expected.begin(), expected.end());
    // Hidden entries walked, so the areas alone decide.
    const auto groups = find({dir.path()}, 1, true);
    ASSERT_EQ(groups.size(), 1u);
    auto paths = groups[0].paths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, expected);
}

TEST(DuplicateFinder, FirstPathComesFromTheEarlierRoot) {
    Scratch dir;
    writeFile(dir / "one/z", "copy");
    writeFile(dir / "two/a", "copy");
    EXPECT_THAT(pathsOf(find({dir / "one", dir / "two"})), ElementsAre(ElementsAre(dir / "one/z", dir / "two/a")));
    EXPECT_THAT(pathsOf(find({dir / "two", dir / "one"})), ElementsAre(ElementsAre(dir / "two/a", dir / "one/z")));
}

TEST(DuplicateFinder, OneFileIsNeverTwoCopies) {
    Scratch dir;
    writeFile(dir / "home/inner/solo", "only one");
    writeFile(dir / "home/pair/a", "twin");
    writeFile(dir / "home/pair/b", "twin");
    ASSERT_EQ(symlink((dir / "home").c_str(), (dir / "link-to-home").c_str()), 0);
    const std::vector<std::vector<std::string>> pair{{dir / "home/pair/a", dir / "home/pair/b"}};
    // Overlapping roots, a root reached through a link, a trailing slash.
    EXPECT_EQ(pathsOf(find({dir / "home", dir / "home/inner"})), pair);
    EXPECT_EQ(pathsOf(find({dir / "home/inner", dir / "home"})).size(), 1u);
    EXPECT_EQ(pathsOf(find({dir / "home", dir / "link-to-home"})), pair);
    EXPECT_EQ(pathsOf(find({dir / "home/", dir / "home"})), pair);
}

TEST(DuplicateFinder, BindMountOfTheSameFilesIsNoCopy) {
    Scratch dir;
    writeFile(dir / "root/data/solo", "only one");
    makeFolders(dir / "root/mirror");
    if (mount((dir / "root/data").c_str(), (dir / "root/mirror").c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "bind mounts need privileges";
    }
    const auto groups = find({dir / "root"});
    umount((dir / "root/mirror").c_str());
    EXPECT_THAT(groups, IsEmpty());
}

TEST(DuplicateFinder, StaysOnTheRootsDevice) {
    Scratch dir;
    writeFile(dir / "root/a", "copy");
    makeFolders(dir / "root/mounted");
    if (mount("tolm-test", (dir / "root/mounted").c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "mounting needs privileges";
    }
    writeFile(dir / "root/mounted/b", "copy");
    const auto inside = find({dir / "root"});
    const auto both = find({dir / "root", dir / "root/mounted"});
    umount((dir / "root/mounted").c_str());
    EXPECT_THAT(inside, IsEmpty());
    // Named as a root of its own, the other device is walked.
    EXPECT_EQ(both.size(), 1u);
}

TEST(DuplicateFinder, HardLinksAreOneCopy) {
    Scratch dir;
    writeFile(dir / "a", "linked");
    ASSERT_EQ(link((dir / "a").c_str(), (dir / "a2").c_str()), 0);
    EXPECT_THAT(find({dir.path()}), IsEmpty());
    writeFile(dir / "b", "linked");
    const auto groups = find({dir.path()});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].copies.size(), 2u);
    EXPECT_EQ(groups[0].wastedBytes(), 6);
}

TEST(DuplicateFinder, SymbolicLinksAreNeverFollowed) {
    Scratch dir;
    writeFile(dir / "root/a", "pointed at");
    ASSERT_EQ(symlink((dir / "root/a").c_str(), (dir / "root/link").c_str()), 0);
    writeFile(dir / "elsewhere/x", "outside");
    writeFile(dir / "elsewhere/y", "outside");
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "root/folder-link").c_str()), 0);
    EXPECT_THAT(find({dir / "root"}), IsEmpty());
}

TEST(DuplicateFinder, UnreadableCandidateLeavesItsMatesCompared) {
    Scratch dir;
    for (const char* name : {"a", "b", "c"}) writeFile(dir / name, "three");
    for (const char* name : {"p", "q"}) writeFile(dir / name, "two!!");
    DuplicateSearch search;
    search.roots = {dir.path()};
    search.openFile = [&](const char* path) {
        const std::string name = std::string(path).substr(dir.path().size() + 1);
        return name == "a" || name == "q" ? -1 : openCandidate(path);
    };
    EXPECT_THAT(pathsOf(findDuplicates(search)), ElementsAre(ElementsAre(dir / "b", dir / "c")));
}

TEST(DuplicateFinder, FileOfUniqueSizeIsNeverOpened) {
    Scratch dir;
    writeFile(dir / "unique-1", content(10, 'u'));
    writeFile(dir / "unique-2", content(3 * 1048576, 'v'));
    writeFile(dir / "mate-1", content(20, 'm'));
    writeFile(dir / "mate-2", content(20, 'n'));
    writeFile(dir / "big-1", content(2 * 1048576 + 1, 'b'));
    writeFile(dir / "big-2", content(2 * 1048576 + 1, 'b'));
    std::mutex mutex;
    std::set<std::string> opened;
    DuplicateSearch search;
    search.roots = {dir.path()};
    search.openFile = [&](const char* path) {
        std::lock_guard lock(mutex);
        opened.insert(path);
        return openCandidate(path);
    };
    EXPECT_EQ(findDuplicates(search).size(), 1u);
    EXPECT_EQ(opened, (std::set<std::string>{dir / "mate-1", dir / "mate-2", dir / "big-1", dir / "big-2"}));
}

TEST(DuplicateFinder, FileChangedOrSwappedBeforeReadingJoinsNoGroup) {
    enum class Change { grow, swapForLink, swapForOtherFile };
    for (Change change : {Change::grow, Change::swapForLink, Change::swapForOtherFile}) {
        SCOPED_TRACE(static_cast<int>(change));
        Scratch dir;
        for (const char* name : {"a", "b", "c"}) writeFile(dir / name, "content");
        DuplicateSearch search;
        search.roots = {dir.path()};
        search.workers = 1;
        search.openFile = [&](const char* path) {
            if (path == dir / "c") {
                if (change == Change::grow) writeFile(dir / "c", "content and more");
                if (change == Change::swapForLink) {
                    unlink(path);
                    symlink((dir / "a").c_str(), path);
                }
                if (change == Change::swapForOtherFile) {
                    rename((dir / "c").c_str(), (dir / "c-old").c_str());
                    writeFile(dir / "c", "content");
                }
            }
            return openCandidate(path);
        };
        EXPECT_THAT(pathsOf(findDuplicates(search)), ElementsAre(ElementsAre(dir / "a", dir / "b")));
    }
}

TEST(DuplicateFinder, RaisedCancelFlagStopsTheSearch) {
    Scratch dir;
    writeFile(dir / "a", content(3 * 1048576, 'c'));
    writeFile(dir / "b", content(3 * 1048576, 'c'));
    CancelFlag cancel;
    std::atomic<int> opens{0};
    DuplicateSearch search;
    search.roots = {dir.path()};
    search.cancel = &cancel;
    search.workers = 1;
    search.openFile = [&](const char* path) {
        // Raised once both first looks are done, as the first file is opened
        // for its digest: it reads no block, and no other task starts.
        if (++opens == 3) cancel.raise();
        return openCandidate(path);
    };
    EXPECT_THAT(findDuplicates(search), IsEmpty());
    EXPECT_EQ(opens.load(), 3);

    CancelFlag raised;
    raised.raise();
    search.cancel = &raised;
    search.openFile = nullptr;
    EXPECT_THAT(findDuplicates(search), IsEmpty());
}

TEST(DuplicateFinder, WorkerCountDoesNotChangeTheResult) {
    Scratch dir;
    for (int folder = 0; folder < 12; ++folder) {
        for (int file = 0; file < 6; ++file) {
            const std::string name =
                "d" + std::to_string(folder) + "/s" + std::to_string(folder % 3) + "/f" + std::to_string(file);
            writeFile(dir / name,
                      content(500 + 10 * static_cast<std::size_t>(file % 3), static_cast<char>('a' + file % 2)));
        }
    }
    DuplicateSearch search;
    search.roots = {dir.path()};
    search.workers = 1;
    const auto serial = pathsOf(findDuplicates(search));
    EXPECT_EQ(serial.size(), 6u);
    search.workers = 8;
    EXPECT_EQ(pathsOf(findDuplicates(search)), serial);
}

TEST(DuplicateFinder, CheckCopy) {
    Scratch dir;
    writeFile(dir / "a", "stable");
    writeFile(dir / "b", "stable");
    const auto groups = find({dir.path()});
    ASSERT_EQ(groups.size(), 1u);
    const DuplicateCopy a = groups[0].copies[0];
    const DuplicateCopy b = groups[0].copies[1];
    EXPECT_EQ(checkCopy(a, 6), CopyState::same);
    EXPECT_EQ(checkCopy(a, 7), CopyState::changed);

    // Same size, later modification time.
    struct timespec later[2] = {{0, UTIME_OMIT}, {2'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, a.path.c_str(), later, 0), 0);
    EXPECT_EQ(checkCopy(a, 6), CopyState::changed);

    // Another file, or a link, at the path.
    unlink(b.path.c_str());
    EXPECT_EQ(checkCopy(b, 6), CopyState::gone);
    ASSERT_EQ(symlink(a.path.c_str(), b.path.c_str()), 0);
    EXPECT_EQ(checkCopy(b, 6), CopyState::changed);
    unlink(b.path.c_str());
    writeFile(b.path, "stable");
    EXPECT_EQ(checkCopy(b, 6), CopyState::changed);
}

namespace {

struct Volume {
    const char* name;
    TestMount (*mount)(const std::string& image, const std::string& target);
    bool shares;
};

void PrintTo(const Volume& volume, std::ostream* out) { *out << volume.name; }

TestMount tmpfsIn(const std::string&, const std::string& target) { return TestMount::tmpfs(target); }

class DuplicatesOnAVolume : public testing::TestWithParam<Volume> {};

}  // namespace

// Copies on a volume that lets files share blocks may share all of theirs
// (cp makes reflinks there): removing them can give back nothing, so their
// set's waste is only an upper bound. On a volume that shares nothing it
// stays exact.
TEST_P(DuplicatesOnAVolume, ASetsWasteIsAnUpperBoundWhereBlocksMayBeShared) {
    const Volume& kind = GetParam();
    Scratch dir;
    const std::string volume = dir / "volume";
    makeFolders(volume);
    const TestMount mounted = kind.mount(dir / "volume.img", volume);
    if (!mounted.mounted()) GTEST_SKIP() << "needs a " << kind.name << " volume: " << mounted.skipReason();
    const std::string original = volume + "/Videos/film.bin";
    const std::string copy = volume + "/Backup/film.bin";
    writeFile(original, content(1 << 20, 'f'));
    makeFolders(volume + "/Backup");
    ASSERT_TRUE(copyFile(original, copy, kind.shares)) << "no copy as asked on " << kind.name;
    const auto groups = find({volume});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(pathsOf(groups), (std::vector<std::vector<std::string>>{{copy, original}}));
    EXPECT_EQ(groups[0].wastedBytes(), 1 << 20);
    EXPECT_EQ(groups[0].wasteMayBeShared(), kind.shares);
    for (const DuplicateCopy& found : groups[0].copies) EXPECT_EQ(found.mayShareBlocks, kind.shares) << found.path;
}

INSTANTIATE_TEST_SUITE_P(DuplicateFinder, DuplicatesOnAVolume,
                         testing::Values(Volume{"xfs", &TestMount::xfs, true}, Volume{"btrfs", &TestMount::btrfs, true},
                                         Volume{"ext4", &TestMount::ext4, false}, Volume{"tmpfs", &tmpfsIn, false}),
                         [](const testing::TestParamInfo<Volume>& info) { return std::string(info.param.name); });

// The set's waste counts only the copies that go: the kept first copy's
// volume does not make it an upper bound.
TEST(DuplicateFinder, OnlyTheCopiesThatGoMakeTheWasteAnUpperBound) {
    DuplicateGroup group;
    group.size = 10;
    group.copies = {DuplicateCopy{"/a", {}, {}}, DuplicateCopy{"/b", {}, {}}};
    const struct {
        bool kept;
        bool going;
        bool upperBound;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        group.copies[0].mayShareBlocks = c.kept;
        group.copies[1].mayShareBlocks = c.going;
        EXPECT_EQ(group.wasteMayBeShared(), c.upperBound) << c.kept << c.going;
    }
}
