// tolm-dupes [--min-size N] [--hidden] ROOT... : runs the duplicate finder
// the application uses on the given folders and prints the number of sets,
// the redundant copies (all but the first of each set) and the bytes they
// hold. --min-size sets the smallest logical size (default 1 byte),
// --hidden walks entries whose name begins with a dot too. TOLM_WORKERS sets
// the number of threads (default one per CPU). A check and benchmark tool,
// not part of the application.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/duplicates/DuplicateFinder.h"

using namespace tolm::engine;

namespace {

int usage() {
    std::fprintf(stderr, "usage: tolm-dupes [--min-size N] [--hidden] ROOT...\n");
    return 2;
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
        } else if (arg == "--") {
            search.roots.insert(search.roots.end(), argv + i + 1, argv + argc);
            break;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            search.roots.push_back(arg);
        }
    }
    if (search.roots.empty()) return usage();
    if (const char* workers = std::getenv("TOLM_WORKERS")) search.workers = std::atoi(workers);

    const std::vector<DuplicateGroup> groups = findDuplicates(search);
    std::int64_t copies = 0;
    std::int64_t redundant = 0;
    for (const DuplicateGroup& group : groups) {
        copies += static_cast<std::int64_t>(group.copies.size()) - 1;
        redundant += group.wastedBytes();
    }
    std::printf("groups %zu\n", groups.size());
    std::printf("copies %" PRId64 "\n", copies);
    std::printf("redundant_bytes %" PRId64 "\n", redundant);
    return 0;
}
