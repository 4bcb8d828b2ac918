// tolm-recheck [--min-size N] [--hidden] ROOT... : what the Duplicates
// screen's checks before a move cost. Finds the sets under the roots as the
// screen does, reads every copy's change time (as the scan's end does), then
// for every set compares each copy's bytes with the first copy's (as "Keep
// first, trash rest" does right before its moves, here without moving
// anything) and prints the time of each step and the bytes compared. A
// benchmark tool, not part of the application.

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/duplicates/CopyRecheck.h"
#include "engine/duplicates/DuplicateFinder.h"

using namespace tolm::engine;

namespace {

int usage() {
    std::fprintf(stderr, "usage: tolm-recheck [--min-size N] [--hidden] ROOT...\n");
    return 2;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    DuplicateSearch search;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hidden") {
            search.includeHidden = true;
        } else if (arg == "--min-size") {
            if (++i == argc) return usage();
            char* end = nullptr;
            search.minSize = std::strtoll(argv[i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0') return usage();
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            search.roots.push_back(arg);
        }
    }
    if (search.roots.empty()) return usage();

    auto start = std::chrono::steady_clock::now();
    const std::vector<DuplicateGroup> groups = findDuplicates(search);
    std::printf("find_seconds %.3f\n", secondsSince(start));

    start = std::chrono::steady_clock::now();
    std::int64_t stamped = 0;
    for (const DuplicateGroup& group : groups) {
        for (const DuplicateCopy& copy : group.copies) stamped += changeTimeOf(copy, group.size) ? 1 : 0;
    }
    std::printf("change_times %" PRId64 " seconds %.3f\n", stamped, secondsSince(start));

    start = std::chrono::steady_clock::now();
    std::int64_t compared = 0;
    std::int64_t bytes = 0;
    std::int64_t equal = 0;
    for (const DuplicateGroup& group : groups) {
        for (std::size_t i = 1; i < group.copies.size(); ++i) {
            ++compared;
            bytes += 2 * group.size;
            equal += compareContents(group.copies.front(), group.copies[i], group.size) == ContentMatch::same ? 1 : 0;
        }
    }
    const double seconds = secondsSince(start);
    std::printf("compared %" PRId64 " equal %" PRId64 " bytes_read %" PRId64 " seconds %.3f mib_per_s %.0f\n", compared,
                equal, bytes, seconds, seconds > 0 ? static_cast<double>(bytes) / (1 << 20) / seconds : 0.0);
    return 0;
}
