// Permanently removes each path given, the way the Cleaner and the Trash
// service do, for timing against rm -rf (bench/remove/bench-remove.sh).
// Exit status 1 when anything stayed.

#include <cstdio>

#include "engine/PermanentRemover.h"

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const tolm::engine::RemovalReport report = tolm::engine::removePermanently(argv[i]);
        for (const auto& failure : report.failures)
            std::fprintf(stderr, "%s: %s\n", failure.path.c_str(),
                         tolm::engine::systemErrorText(failure.error).c_str());
        if (!report.removed) status = 1;
    }
    return status;
}
