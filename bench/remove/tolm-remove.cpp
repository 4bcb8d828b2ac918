// Permanently removes each path given through the one removal path the
// application uses, for timing against rm -rf (bench/remove/bench-remove.sh).
// Exit status 1 when anything stayed.

#include <cstdio>

#include "engine/removal/SafeRemoval.h"

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const tolm::engine::RemovalOutcome outcome =
            tolm::engine::removeItem(tolm::engine::listedNow(argv[i]), tolm::engine::RemovalMode::permanent, {});
        if (!outcome.removed()) {
            std::fprintf(stderr, "%s\n", outcome.message.c_str());
            status = 1;
        }
    }
    return status;
}
