#pragma once
// What the quit benchmarks (quit-removing, quit-waiting) share: their
// command line, and how many files a folder still holds.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tolm::bench {

struct QuitRunOptions {
    int entries = 100'000;
    int runs = 3;
    int afterMs = 200;
};

// [--entries N] [--runs N] [--after MS]; says how to call `program` and
// exits with 2 on anything else.
inline QuitRunOptions parseQuitRunOptions(int argc, char** argv, const char* program) {
    QuitRunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&] {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return std::atoi(argv[++i]);
        };
        if (arg == "--entries") {
            options.entries = value();
        } else if (arg == "--runs") {
            options.runs = value();
        } else if (arg == "--after") {
            options.afterMs = value();
        } else {
            std::fprintf(stderr, "usage: %s [--entries N] [--runs N] [--after MS]\n", program);
            std::exit(2);
        }
    }
    return options;
}

// The regular files anywhere below folder.
inline long filesBelow(const std::string& folder) {
    namespace fs = std::filesystem;
    long count = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) ++count;
    }
    return count;
}

}  // namespace tolm::bench
