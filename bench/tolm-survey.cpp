// tolm-survey ROOT... : runs one survey of the given folders and prints its
// figures: the statistics, the ten largest files, the totals by file type and
// the number of folders that could not be read. TOLM_WORKERS sets the number
// of worker threads. A check and benchmark tool, not part of the application.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/FileType.h"
#include "engine/survey/ScanEngine.h"
#include "engine/survey/UpdateStream.h"

using namespace tolm::engine;

int main(int argc, char** argv) {
    std::vector<std::string> roots(argv + 1, argv + argc);

    std::int64_t progressMessages = 0;
    std::int64_t blocked = 0;
    std::optional<ScanInsights> insights;
    std::optional<ScanUpdate::Finished> finished;
    // The receiver runs on the engine's threads; everything it writes is read
    // only after the engine's thread has been joined.
    auto stream = std::make_shared<UpdateStream>([&](ScanUpdate&& update) {
        if (std::get_if<ScanUpdate::Progress>(&update.value)) {
            ++progressMessages;
        } else if (auto* b = std::get_if<ScanUpdate::Blocked>(&update.value)) {
            blocked = b->count;
        } else if (auto* i = std::get_if<ScanUpdate::Insights>(&update.value)) {
            insights = std::move(i->insights);
        } else if (auto* f = std::get_if<ScanUpdate::Finished>(&update.value)) {
            finished = std::move(*f);
        }
    });
    const std::int64_t workers = ScanEngine::defaultWorkerCount();
    auto engine = ScanEngine::start(stream, roots);
    engine->wait();

    if (!finished || !insights) {
        std::fprintf(stderr, "tolm-survey: the survey ended without its result\n");
        return 1;
    }
    const ScanStats& stats = finished->stats;
    std::printf("roots");
    for (const std::string& root : stats.roots) std::printf(" %s", root.c_str());
    std::printf("\nworkers %" PRId64 "\n", workers);
    std::printf("files %" PRId64 "\n", stats.filesScanned);
    std::printf("dirs %" PRId64 "\n", stats.dirsScanned);
    std::printf("bytes %" PRId64 "\n", stats.totalBytes);
    std::printf("blocked %" PRId64 "\n", stats.blockedPaths);
    std::printf("duration %.3f s\n", stats.duration);
    std::printf("cancelled %s\n", stats.wasCancelled ? "yes" : "no");
    std::printf("progress_messages %" PRId64 "\n", progressMessages);
    std::printf("blocked_message %" PRId64 "\n", blocked);

    std::printf("\nlargest files\n");
    const std::size_t shown = std::min<std::size_t>(10, insights->topFiles.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const LargeFile& file = insights->topFiles[i];
        std::printf("%15" PRId64 "  %-9s %s\n", file.size, std::string(rawValue(file.type)).c_str(), file.path.c_str());
    }
    std::printf("\ntype totals\n");
    for (FileType type : kAllFileTypes) {
        const auto it = insights->typeTotals.find(type);
        if (it == insights->typeTotals.end()) continue;
        std::printf("%-9s %15" PRId64 " bytes %10" PRId64 " files\n", std::string(rawValue(type)).c_str(),
                    it->second.bytes, it->second.count);
    }
    std::printf("\ndisk images %zu\n", insights->diskImages.size());
    // The application frees a finished tree on a background thread, off the
    // survey's path; the driver leaves it to the process's end, so its time
    // is what a window waits for. Every thread has been joined.
    std::fflush(stdout);
    std::_Exit(0);
}
