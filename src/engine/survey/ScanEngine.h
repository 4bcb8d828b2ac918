#pragma once
// Runs one survey without any user interface: walks the scan roots with a
// ParallelWalker, rolls folder sizes up the tree and sends the closing
// messages into the survey's UpdateStream, then ends it. The concurrency
// contract is written at the top of ScanEngine.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/UpdateStream.h"

namespace tolm::engine {

class ScanEngine {
public:
    // Upper bound on worker threads, whatever TOLM_WORKERS asks for.
    static constexpr std::int64_t kMaxWorkers = 256;

    // Starts a survey of `roots` (paths, raw bytes) on a new thread and
    // returns at once. The survey sends its updates into `stream` and ends
    // it after the last one; ending the stream from the consumer's side
    // cancels the walk. Dropping the returned object ends the stream (a
    // survey still running is cancelled) and joins the survey's thread.
    static std::unique_ptr<ScanEngine> start(std::shared_ptr<UpdateStream> stream, std::vector<std::string> roots);

    ~ScanEngine();
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    // Blocks until the survey's thread has ended (its stream has ended then).
    void wait();

    // The body of a survey, on the calling thread: walks, rolls up, sends
    // Blocked (when some folder was unreadable), Insights and Finished, and
    // ends the stream. `workerCount` <= 0 means defaultWorkerCount(). Roots
    // that overlap are walked once: a root that is the same folder as an
    // earlier one or lies inside another (by identity, see RootNesting.h) gets
    // no node; every given root is still listed in the statistics.
    static void runScan(UpdateStream& stream, const std::vector<std::string>& roots, CancelFlag& cancel,
                        std::int64_t workerCount = 0);

    // Sets `size` of every node below and including `node` to its own file
    // bytes plus its children's sizes; returns node's size. Iterative.
    static std::int64_t rollUpSizes(FSNode& node);

    // The instant a survey's duration is measured from and to: nanoseconds on
    // the boot clock, which keeps counting while the machine sleeps. Any thread.
    static std::int64_t clockNanoseconds();

    // Worker threads for a survey: TOLM_WORKERS when it reads as a decimal
    // integer above 0, else 1.5 x the online processors (at least 4); never
    // more than kMaxWorkers. Read once per survey.
    static std::int64_t defaultWorkerCount();
    // The same rule for an explicit value (nullptr: not set) and processor count.
    static std::int64_t workerCountFor(const char* value, long processors);

private:
    ScanEngine(std::shared_ptr<UpdateStream> stream, std::shared_ptr<CancelFlag> cancel);

    std::shared_ptr<UpdateStream> m_stream;
    std::shared_ptr<CancelFlag> m_cancel;
    std::thread m_thread;
};

}  // namespace tolm::engine
