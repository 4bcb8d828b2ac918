#pragma once
// Walks the folders below the scan roots on a pool of worker threads,
// building the folder tree, counting files and allocated bytes (hard-linked
// files once), never leaving a scan root's device, feeding the collectors and
// sending a progress message every 20,000 entries. What this process is
// deleting for good at the time (an item under one of its own staged names
// that is the item its live StagingRecord stages, StagedRemoval.h) is left
// out: it is on its way out, and under a name the deletion's end would not
// find in the tree. Anything else carrying a staged-looking name is walked.
// The concurrency contract is written at the top of ParallelWalker.cpp.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/common/DirEntry.h"
#include "engine/common/FileID.h"
#include "engine/removal/TrashFolders.h"
#include "engine/survey/DiskImageCollector.h"
#include "engine/survey/FSNode.h"
#include "engine/survey/InodeDeduper.h"
#include "engine/survey/ScanCounters.h"
#include "engine/survey/TopFilesCollector.h"
#include "engine/survey/TypeAggregator.h"
#include "engine/survey/UpdateStream.h"

namespace tolm::engine {

class ParallelWalker {
public:
    // Folders less deep than this below their scan root are shared between
    // workers; a deeper one is walked by the thread that found it.
    static constexpr std::int64_t kParallelDepth = 6;
    // Smallest allocated size of a file listed as a disk image.
    static constexpr std::int64_t kDiskImageMinSize = 50'000'000;
    static constexpr std::size_t kWorkerStackSize = 8 * 1024 * 1024;
    // Workers run this much nicer than the thread that started the survey.
    static constexpr int kWorkerNice = 5;

    // A folder kept open so its subfolders can be opened relative to it
    // (no path walk per folder, no following of a swapped-in link); closed
    // once the last of them has been taken up.
    class OpenFolder;

    // One folder still to be read.
    struct Work {
        std::shared_ptr<FSNode> node;        // receives the folder's figures and subfolders
        std::string path;                    // full path, raw bytes
        std::int64_t depth = 0;              // 0 for a scan root
        dev_t rootDev = 0;                   // device of the scan root's volume
        std::shared_ptr<OpenFolder> parent;  // open parent folder; null: open by path
    };

    // What the walk adds into; all owned by the caller and shared by the
    // workers for the length of run().
    struct Sinks {
        InodeDeduper& deduper;
        ScanCounters& counters;
        CancelFlag& cancel;
        UpdateStream& stream;
        TopFilesCollector& topFiles;
        TypeAggregator& types;
        DiskImageCollector& diskImages;
    };

    ParallelWalker(std::int64_t workerCount, Sinks sinks);
    ParallelWalker(const ParallelWalker&) = delete;
    ParallelWalker& operator=(const ParallelWalker&) = delete;

    // Walks every item (the last one is taken first) on `workerCount`
    // threads and returns once every folder has been read, skipped or
    // counted as blocked and every worker has been joined. When no worker
    // thread can be started, walks on the calling thread. Call once.
    void run(std::vector<Work> items);

    // Number of worker threads that run() started (0 before, or when it
    // walked on the calling thread).
    std::int64_t startedWorkers() const { return m_startedWorkers; }

    // The wall-clock second the listing began: a folder born long before it
    // keeps its birth time alone (needsGeneration, ItemIdentity.h). Unset,
    // every folder's generation is read. Set before run().
    void setListedAt(std::int64_t seconds) { m_listedAt = seconds; }

    // The Trash folders the walk leaves out, with all they hold, known by
    // identity (TrashFolders.h): what a Trash holds was thrown away, a move
    // to the Trash takes an item out of the survey, and the survey after it
    // must not put it back; the Trash's own figure is measured apart. So the
    // collectors never see them. A scan root is walked whatever it is, and
    // a folder only named like a trash like any other. Unset, every folder
    // is walked. Set before run().
    void setTrash(TrashFolders trash) { m_trash = std::move(trash); }

private:
    struct Worker;

    static void* threadMain(void* arg);
    void workerLoop(Worker& worker);
    // Reads one folder; returns it still open when its subfolders should be
    // opened relative to it.
    std::shared_ptr<OpenFolder> processDirectory(Worker& worker, const std::shared_ptr<FSNode>& node,
                                                 const std::string& path, dev_t rootDev, const OpenFolder* parent,
                                                 bool fromSharedStack);
    std::shared_ptr<OpenFolder> keepOpen(int fd);
    void tallyFiles(Worker& worker, int fd, const std::string& path, std::int64_t& bytes, std::int64_t& files);
    // The generation of the folder open as fd, into its node, when its birth
    // time alone does not settle it: one ioctl on the descriptor the walk
    // holds anyway.
    void addGeneration(Worker& worker, int fd, FSNode& node) const;
    void reportProgress(std::int64_t files, std::int64_t bytes, const std::string& path);
    // Whether the entry of the folder open as fd is an item this process is
    // deleting for good now (by its name and identity, StagedRemoval.h).
    bool beingDeletedHere(int fd, std::string_view name) const;
    void walkSubtree(Worker& worker, const std::shared_ptr<FSNode>& node, const std::string& path, dev_t rootDev,
                     std::shared_ptr<OpenFolder> folder);
    void pushChildren(const Work& parent, std::shared_ptr<OpenFolder> folder);
    // Whether the subfolder listed in a folder of device is a Trash the walk
    // leaves out.
    bool isLeftOut(const DirEntryView& entry, dev_t device) const;

    const std::int64_t m_workerCount;
    Sinks m_sinks;
    // The start of this process's staged names: any other name is passed at
    // the cost of a comparison.
    const std::string m_ownStagedPrefix;
    std::optional<std::int64_t> m_listedAt;
    TrashFolders m_trash;
    std::int64_t m_startedWorkers = 0;
    // Folders held open at once stay well below the descriptor limit; past
    // it, subfolders are opened by their full path instead.
    std::int64_t m_openFolderLimit = 0;
    std::atomic<std::int64_t> m_openFolders{0};

    // Subfolders found on another device when opened; cut from the tree
    // once every worker has ended.
    std::mutex m_otherDevicesLock;
    std::vector<std::shared_ptr<FSNode>> m_otherDevices;

    std::mutex m_lock;               // guards m_stack, m_outstanding, m_done
    std::condition_variable m_cond;  // workers wait here for work or the end
    std::vector<Work> m_stack;       // shared work, taken from the back
    std::int64_t m_outstanding = 0;  // pushed and not yet finished
    bool m_done = false;             // set once m_outstanding reaches 0
};

}  // namespace tolm::engine
