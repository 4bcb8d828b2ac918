// Concurrency contract of a survey.
//
// Threads: start() runs on the caller's thread and returns at once. The
// survey body (runScan) runs on one joinable std::thread owned by the
// ScanEngine object; it blocks in ParallelWalker::run while the workers walk
// (they are joined before run returns) and then sends the closing messages
// from its own thread. ~ScanEngine ends the stream and joins that thread, so
// no survey thread outlives its owner (and none outlives the process's
// orderly shutdown).
//
// Ownership: the stream is shared by the consumer and the engine; the cancel
// flag by the stream's termination handler and the survey thread. The
// collectors, counters, walker and tree are made by runScan on the survey
// thread and shared with the workers only during the walk; the finished tree
// is handed to the consumer inside the Finished message and the engine keeps
// nothing of it.
//
// Cancellation: ending the stream (from any thread) raises the cancel flag
// through the termination handler. runScan checks it before each root; the
// workers check it at the start of every folder. A cancelled survey still
// rolls up and sends its closing messages, which the ended stream drops.
//
// Messages: Progress from the workers, Blocked / Insights / Finished from the
// survey thread after the walk, never while any engine lock is held.

#include "engine/survey/ScanEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/common/ItemIdentity.h"
#include "engine/common/PathText.h"
#include "engine/removal/TrashFolders.h"
#include "engine/survey/DiskImageCollector.h"
#include "engine/survey/InodeDeduper.h"
#include "engine/survey/ParallelWalker.h"
#include "engine/survey/RootNesting.h"
#include "engine/survey/ScanCounters.h"
#include "engine/survey/TopFilesCollector.h"
#include "engine/survey/TypeAggregator.h"

namespace tolm::engine {

namespace {

void sortLargestFirst(std::vector<LargeFile>& files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const LargeFile& a, const LargeFile& b) { return a.size > b.size; });
}

// The walk reads no file's generation: that takes the file opened, which
// for every file would cost the survey its speed. The few files it lists
// whose birth time alone does not settle them are opened once, now. One that
// is no longer the file the walk saw keeps what the walk read of it, and a
// removal will find it changed.
void addGenerations(std::vector<LargeFile>& files, std::int64_t listedAt) {
    for (LargeFile& file : files) {
        if (!needsGeneration(file.identity.incarnation, listedAt)) continue;
        const ItemIdentity now = identityAt(AT_FDCWD, file.path.c_str());
        if (file.identity.admits(now)) file.identity = now;
    }
}

}  // namespace

ScanEngine::ScanEngine(std::shared_ptr<UpdateStream> stream, std::shared_ptr<CancelFlag> cancel)
    : m_stream(std::move(stream)), m_cancel(std::move(cancel)) {}

std::unique_ptr<ScanEngine> ScanEngine::start(std::shared_ptr<UpdateStream> stream, std::vector<std::string> roots) {
    auto cancel = std::make_shared<CancelFlag>();
    stream->setOnTermination([cancel] { cancel->raise(); });
    std::unique_ptr<ScanEngine> engine(new ScanEngine(stream, cancel));
    engine->m_thread = std::thread([stream, cancel, roots = std::move(roots)] { runScan(*stream, roots, *cancel); });
    return engine;
}

ScanEngine::~ScanEngine() {
    m_stream->finish();
    wait();
}

void ScanEngine::wait() {
    if (m_thread.joinable()) m_thread.join();
}

void ScanEngine::runScan(UpdateStream& stream, const std::vector<std::string>& roots, CancelFlag& cancel,
                         std::int64_t workerCount) {
    const std::int64_t started = clockNanoseconds();

    InodeDeduper deduper;
    ScanCounters counters;
    TopFilesCollector topFiles;
    TypeAggregator types;
    DiskImageCollector diskImages;

    auto root = std::make_shared<FSNode>();
    root->lastModified = std::chrono::system_clock::now();
    const std::int64_t listedAt =
        std::chrono::duration_cast<std::chrono::seconds>(root->lastModified.time_since_epoch()).count();

    ParallelWalker walker(workerCount > 0 ? workerCount : defaultWorkerCount(),
                          ParallelWalker::Sinks{deduper, counters, cancel, stream, topFiles, types, diskImages});
    walker.setListedAt(listedAt);

    std::vector<std::string> rootPaths;
    rootPaths.reserve(roots.size());
    // A root as the survey names it: trailing slashes dropped, "/" kept.
    for (const std::string& given : roots) rootPaths.push_back(trimTrailingSlashes(given));
    // What lies in a Trash the Trash row measures is left out, and nothing
    // else: the Trash folders are looked up once, and known by identity
    // however their paths are spelled.
    walker.setTrash(TrashFolders::find(rootPaths));

    // Every root that can be walked, before any is taken: which ones the walk
    // covers depends on all of them.
    struct Usable {
        std::string path;
        struct stat st;
    };
    std::vector<Usable> usable;
    std::vector<std::vector<FileID>> chains;
    std::vector<UnusableRoot> unusableRoots;
    for (const std::string& path : rootPaths) {
        if (cancel.isRaised()) break;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            // Left out of the tree and not blocked, but said: an empty survey
            // with no word would read as an empty folder.
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            unusableRoots.push_back(
                {path, missing ? UnusableRoot::Reason::missing : UnusableRoot::Reason::unreachable});
            continue;
        }
        if (!S_ISDIR(st.st_mode)) unusableRoots.push_back({path, UnusableRoot::Reason::notFolder});
        chains.push_back(S_ISDIR(st.st_mode) ? folderChain(path) : std::vector<FileID>{});
        usable.push_back({path, st});
    }

    // A root that is the same folder as an earlier one, or lies inside another
    // (a bind mount included), is not walked: its files would count twice.
    // Its path stays in the statistics' roots; the tree names only the walked.
    const std::vector<bool> walked = outermostRoots(chains);
    std::vector<ParallelWalker::Work> items;
    for (std::size_t i = 0; i < usable.size(); ++i) {
        if (!walked[i]) continue;
        const auto& [path, st] = usable[i];
        auto node = FSNode::addChild(root, path, timePointFrom(st.st_mtim.tv_sec));
        node->fileID = identityOf(st);
        items.push_back(ParallelWalker::Work{std::move(node), path, 0, st.st_dev, nullptr});
    }

    walker.run(std::move(items));
    rollUpSizes(*root);

    const ScanCounters::Snapshot counts = counters.snapshot();
    const double duration = static_cast<double>(clockNanoseconds() - started) / 1e9;
    const bool wasCancelled = cancel.isRaised();

    if (counts.blocked > 0) stream.send(ScanUpdate{ScanUpdate::Blocked{counts.blocked}});

    ScanInsights insights;
    insights.topFiles = topFiles.items();
    sortLargestFirst(insights.topFiles);
    insights.typeTotals = types.totals();
    insights.diskImages = diskImages.items();
    sortLargestFirst(insights.diskImages);
    if (!wasCancelled) {
        addGenerations(insights.topFiles, listedAt);
        addGenerations(insights.diskImages, listedAt);
    }
    stream.send(ScanUpdate{ScanUpdate::Insights{std::move(insights)}});

    ScanStats stats;
    stats.filesScanned = counts.files;
    stats.dirsScanned = counts.dirs;
    stats.totalBytes = root->size;
    stats.blockedPaths = counts.blocked;
    stats.duration = duration;
    stats.roots = std::move(rootPaths);
    stats.wasCancelled = wasCancelled;
    stats.unusableRoots = std::move(unusableRoots);
    stream.send(ScanUpdate{ScanUpdate::Finished{std::move(root), std::move(stats)}});
    stream.finish();
}

std::int64_t ScanEngine::rollUpSizes(FSNode& node) {
    // Post-order with an explicit stack: a node is summed once all its
    // children have been.
    std::vector<std::pair<FSNode*, bool>> pending;
    pending.emplace_back(&node, false);
    while (!pending.empty()) {
        auto& [current, childrenDone] = pending.back();
        if (!childrenDone) {
            childrenDone = true;
            FSNode* parent = current;  // `current` dangles once the vector grows
            for (const auto& child : parent->children) pending.emplace_back(child.get(), false);
            continue;
        }
        std::int64_t size = current->ownFileBytes;
        for (const auto& child : current->children) size += child->size;
        current->size = size;
        pending.pop_back();
    }
    return node.size;
}

std::int64_t ScanEngine::workerCountFor(const char* value, long processors) {
    if (value != nullptr) {
        std::string_view text(value);
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        const bool digitsOnly =
            !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        std::int64_t parsed = 0;
        if (digitsOnly && !negative) {
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
            if (error == std::errc() && end == text.data() + text.size() && parsed > 0) {
                return std::min(parsed, kMaxWorkers);
            }
        }
    }
    const std::int64_t scaled = static_cast<std::int64_t>(std::max(processors, 1L)) * 3 / 2;
    return std::clamp<std::int64_t>(scaled, 4, kMaxWorkers);
}

std::int64_t ScanEngine::clockNanoseconds() {
    // CLOCK_BOOTTIME, not steady_clock (CLOCK_MONOTONIC): a survey that spans
    // a suspend took that long for the user, sleep included.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

std::int64_t ScanEngine::defaultWorkerCount() {
    return workerCountFor(std::getenv("TOLM_WORKERS"), ::sysconf(_SC_NPROCESSORS_ONLN));
}

}  // namespace tolm::engine
