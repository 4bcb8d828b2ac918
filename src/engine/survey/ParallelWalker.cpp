// Concurrency contract of the walk.
//
// Threads: `workerCount` pthreads (8 MiB stacks, kernel name "tolm.scan.wN",
// full name "tolm.scan.worker.N" kept in Worker::name), started by run() on
// the engine's thread, which then joins them; every worker has ended before
// run() returns. If not one worker can be started, the engine's thread runs
// the worker loop itself.
//
// Ownership:
// - m_stack, m_outstanding, m_done: guarded by m_lock; workers wait on m_cond
//   for work or the end. A push notifies one waiter per item; the decrement
//   that brings m_outstanding to 0 sets m_done and wakes everyone. A worker
//   pushes a folder's subfolders before it finishes that folder, so 0 means
//   every folder has been read, skipped or counted as blocked.
// - OpenFolder: a folder's descriptor, shared (by reference count) by the
//   work items of its subfolders, which are opened relative to it; closed by
//   whichever thread drops the last reference. m_openFolders counts them.
// - Each Worker (its DirectoryReader with the 256 KiB buffer, its pending
//   list, its path scratch) belongs to its own thread alone.
// - An FSNode is written by the thread that created it (linking it into its
//   parent's children) and then by the thread that reads its folder; the
//   push and take under m_lock order those writes. Nodes have no lock.
// - The collectors and counters (Sinks) have one lock each (the deduplicator
//   one per shard); a worker holds at most one lock at a time and never
//   while reading a folder or sending a message. Files are counted into
//   locals and merged once per folder (the type totals once per worker, as
//   it ends); only hard-linked files, top-file
//   candidates above the atomic threshold and disk images take a lock on
//   their own.
//
// Cancellation: the flag is checked at the start of every folder, from the
// stack or inside a subtree walk; a raised flag skips the folder (neither
// read nor blocked), so the stack drains quickly. A read in progress is never
// interrupted.
//
// Messages: progress is sent on the worker whose folder made it due, after
// the counters' lock is released, through the UpdateStream (which drops it
// once the stream has ended).

#include "engine/survey/ParallelWalker.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include <string>
#include <utility>

#include "engine/common/DirectoryReader.h"
#include "engine/common/FileType.h"
#include "engine/common/ItemIdentity.h"
#include "engine/common/PathText.h"
#include "engine/common/TestHooks.h"
#include "engine/removal/StagedRemoval.h"

namespace tolm::engine {

class ParallelWalker::OpenFolder {
public:
    OpenFolder(int fd, std::atomic<std::int64_t>& count) : m_fd(fd), m_count(count) {}
    ~OpenFolder() {
        ::close(m_fd);
        m_count.fetch_sub(1, std::memory_order_relaxed);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return m_fd; }

private:
    const int m_fd;
    std::atomic<std::int64_t>& m_count;
};

struct ParallelWalker::Worker {
    Worker() { reader.setFoldersFromListing(true); }

    ParallelWalker* walker = nullptr;
    std::int64_t index = 0;
    std::string name;  // "tolm.scan.worker.N"; the kernel keeps only 15 bytes
    pthread_t thread{};
    // Subfolders are not examined when listed: each is opened anyway, and
    // its device and time are read from the open descriptor.
    DirectoryReader reader;
    struct Pending {
        std::shared_ptr<FSNode> node;
        std::size_t parentLength;  // of the parent's path in walkPath
        std::shared_ptr<OpenFolder> parent;
    };
    std::vector<Pending> pending;  // subtree walk
    // The path of the folder the subtree walk reads: depth first, a folder's
    // path extends its parent's, which stays in place below it.
    std::string walkPath;
    // Every file this worker counted, by type; merged once, when it ends.
    LocalTypeTallies types;
    // A volume found to give no generation (tmpfs, most network and FUSE
    // file systems): not asked again for each folder.
    std::optional<dev_t> withoutGenerations;
};

ParallelWalker::ParallelWalker(std::int64_t workerCount, Sinks sinks)
    : m_workerCount(workerCount), m_sinks(sinks), m_ownStagedPrefix(ownStagedNamePrefix()) {
    struct rlimit limit;
    std::int64_t soft = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        soft = static_cast<std::int64_t>(limit.rlim_cur);
    }
    m_openFolderLimit = std::min<std::int64_t>(soft / 2, 1 << 16);
}

void ParallelWalker::run(std::vector<Work> items) {
    {
        std::lock_guard guard(m_lock);
        m_outstanding += static_cast<std::int64_t>(items.size());
        for (Work& item : items) m_stack.push_back(std::move(item));
        if (m_outstanding == 0) {
            m_done = true;
            return;
        }
    }

    std::vector<std::unique_ptr<Worker>> workers;
    pthread_attr_t attr;
    const bool haveAttr = pthread_attr_init(&attr) == 0;
    if (haveAttr) pthread_attr_setstacksize(&attr, kWorkerStackSize);
    for (std::int64_t i = 0; i < m_workerCount; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->walker = this;
        worker->index = i;
        worker->name = "tolm.scan.worker." + std::to_string(i);
        if (pthread_create(&worker->thread, haveAttr ? &attr : nullptr, &threadMain, worker.get()) != 0) {
            break;  // the system will not give us more threads; walk with those we have
        }
        workers.push_back(std::move(worker));
    }
    if (haveAttr) pthread_attr_destroy(&attr);
    m_startedWorkers = static_cast<std::int64_t>(workers.size());

    if (workers.empty()) {
        Worker self;
        self.walker = this;
        self.name = "tolm.scan.worker.0";
        workerLoop(self);
    } else {
        for (auto& worker : workers) pthread_join(worker->thread, nullptr);
    }
    // Every worker has ended: the tree is this thread's alone.
    for (const std::shared_ptr<FSNode>& node : m_otherDevices) {
        if (auto parent = node->parent.lock()) std::erase(parent->children, node);
    }
    m_otherDevices.clear();
}

void* ParallelWalker::threadMain(void* arg) {
    auto* worker = static_cast<Worker*>(arg);
    const std::string kernelName = "tolm.scan.w" + std::to_string(worker->index);
    pthread_setname_np(pthread_self(), kernelName.c_str());
    // The walk keeps every core busy; yielding to the window's thread keeps
    // the window responsive while it runs. Linux applies this to the calling
    // thread alone, and niceness is absolute, so it is added to what the
    // thread inherited. A failure only leaves the inherited priority.
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int inherited = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(inherited + kWorkerNice, 19));
    worker->walker->workerLoop(*worker);
    return nullptr;
}

void ParallelWalker::workerLoop(Worker& worker) {
    for (;;) {
        Work item;
        {
            std::unique_lock lock(m_lock);
            m_cond.wait(lock, [this] { return m_done || !m_stack.empty(); });
            if (m_done) break;
            item = std::move(m_stack.back());
            m_stack.pop_back();
        }

        auto folder = processDirectory(worker, item.node, item.path, item.rootDev, item.parent.get(), true);
        item.parent.reset();  // this folder is open now: the parent may close
        if (!item.node->children.empty()) {
            if (item.depth + 1 < kParallelDepth) {
                pushChildren(item, std::move(folder));
            } else {
                walkSubtree(worker, item.node, item.path, item.rootDev, std::move(folder));
            }
        }

        std::lock_guard guard(m_lock);
        if (--m_outstanding == 0) {
            m_done = true;
            m_cond.notify_all();
        }
    }
    m_sinks.types.merge(worker.types);
}

void ParallelWalker::pushChildren(const Work& parent, std::shared_ptr<OpenFolder> folder) {
    const auto& children = parent.node->children;
    // The work items (and their paths) are made before the lock is taken.
    std::vector<Work> items;
    items.reserve(children.size());
    for (const auto& child : children) {
        std::string childPath = parent.path;
        appendPathComponent(childPath, child->name);
        items.push_back(Work{child, std::move(childPath), parent.depth + 1, parent.rootDev, folder});
    }
    const std::size_t pushed = items.size();
    {
        std::lock_guard guard(m_lock);
        for (Work& item : items) m_stack.push_back(std::move(item));
        m_outstanding += static_cast<std::int64_t>(pushed);
    }
    const std::size_t wakes = std::min<std::size_t>(pushed, static_cast<std::size_t>(m_workerCount));
    for (std::size_t i = 0; i < wakes; ++i) m_cond.notify_one();
}

void ParallelWalker::walkSubtree(Worker& worker, const std::shared_ptr<FSNode>& node, const std::string& path,
                                 dev_t rootDev, std::shared_ptr<OpenFolder> folder) {
    // The node's own folder has been read; its subfolders and everything
    // below them are read here, depth first in listing order, from a list
    // owned by this thread rather than nested calls. Everything popped after
    // a folder and before its next sibling lies below it, so a path is its
    // parent's path (still at the front of walkPath) plus its name.
    auto& pending = worker.pending;
    std::string& current = worker.walkPath;
    current = path;
    const std::size_t base = pending.size();
    auto pushChildrenOf = [&pending](const std::shared_ptr<FSNode>& parent, std::size_t parentLength,
                                     const std::shared_ptr<OpenFolder>& open) {
        const auto& children = parent->children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back(Worker::Pending{*it, parentLength, open});
        }
    };
    pushChildrenOf(node, current.size(), folder);
    folder.reset();
    while (pending.size() > base) {
        Worker::Pending next = std::move(pending.back());
        pending.pop_back();
        current.resize(next.parentLength);
        appendPathComponent(current, next.node->name);
        auto open = processDirectory(worker, next.node, current, rootDev, next.parent.get(), false);
        next.parent.reset();
        pushChildrenOf(next.node, current.size(), open);
    }
}

bool ParallelWalker::isLeftOut(const DirEntryView& entry, dev_t device) const {
    // A subfolder's entry carries the listing's inode only; it lies on its
    // parent's device (a mount point is found, and left, when opened).
    return m_trash.isTrash(device, entry.fileID);
}

std::shared_ptr<ParallelWalker::OpenFolder> ParallelWalker::keepOpen(int fd) {
    if (m_openFolders.fetch_add(1, std::memory_order_relaxed) >= m_openFolderLimit) {
        m_openFolders.fetch_sub(1, std::memory_order_relaxed);
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<OpenFolder>(fd, m_openFolders);
}

std::shared_ptr<ParallelWalker::OpenFolder> ParallelWalker::processDirectory(Worker& worker,
                                                                             const std::shared_ptr<FSNode>& node,
                                                                             const std::string& path, dev_t rootDev,
                                                                             const OpenFolder* parent,
                                                                             bool fromSharedStack) {
    if (m_sinks.cancel.isRaised()) return nullptr;
    hookEnteringFolder(path, &m_sinks.cancel, fromSharedStack);

    // A folder whose full path the system refuses is blocked, even though it
    // could be reached through its parent: nothing could act on it by path.
    const int fd = path.size() >= PATH_MAX ? -1
                   : parent                ? openFolderAt(parent->fd(), node->name.c_str())
                                           : openFolder(path.c_str());
    // The folder's own device, times and birth time, from the open descriptor
    // (no second path lookup); without a descriptor, from its parent's
    // listing.
    struct statx own;
    constexpr unsigned kOwnMask = STATX_TYPE | STATX_MTIME | STATX_INO | STATX_BTIME | STATX_CTIME;
    const bool known = fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kOwnMask, &own) == 0
                       : parent
                           ? ::statx(parent->fd(), node->name.c_str(),
                                     AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, kOwnMask, &own) == 0
                           : false;
    if (known) {
        if (makedev(own.stx_dev_major, own.stx_dev_minor) != rootDev) {
            // A mount point: another volume, never entered and never listed.
            if (fd >= 0) ::close(fd);
            std::lock_guard guard(m_otherDevicesLock);
            m_otherDevices.push_back(node);
            return nullptr;
        }
        node->fileID = FileID{makedev(own.stx_dev_major, own.stx_dev_minor), own.stx_ino};
        node->incarnation = birthOf(own);
        if (fd >= 0) addGeneration(worker, fd, *node);
        addChangeWhereNeeded(node->incarnation, own);
        // A scan root arrives with its time; a subfolder learns it here.
        if (node->lastModified == TimePoint{}) {
            node->lastModified = timePointFrom(own.stx_mtime.tv_sec, own.stx_mtime.tv_nsec);
        }
    }
    if (fd < 0 || !known || !worker.reader.readOpen(fd)) {
        if (fd >= 0) ::close(fd);
        m_sinks.counters.addBlocked();
        return nullptr;
    }
    std::int64_t bytes = 0;
    std::int64_t files = 0;
    tallyFiles(worker, fd, path, bytes, files);
    node->ownFileBytes = bytes;
    node->fileCount = static_cast<std::int32_t>(std::min<std::int64_t>(files, INT32_MAX));
    reportProgress(files, bytes, path);

    // Child nodes are made before any of them is read: the reader's entries
    // are only valid until its next folder.
    // A subfolder on another volume is found when it is opened, and dropped
    // from the tree once the walk ends.
    std::size_t subfolders = 0;
    for (const DirEntryView& entry : worker.reader.entries()) subfolders += entry.isDirectory();
    node->children.reserve(subfolders);
    for (const DirEntryView& entry : worker.reader.entries()) {
        if (entry.isDirectory() && !isLeftOut(entry, node->fileID.device) && !beingDeletedHere(fd, entry.name))
            FSNode::addChild(node, std::string(entry.name), entry.modTime);
    }
    if (node->children.empty()) {
        ::close(fd);
        return nullptr;
    }
    return keepOpen(fd);
}

void ParallelWalker::addGeneration(Worker& worker, int fd, FSNode& node) const {
    if (m_listedAt && !needsGeneration(node.incarnation, *m_listedAt)) return;
    if (worker.withoutGenerations == node.fileID.device) return;
    if (const std::optional<std::uint32_t> generation = generationOf(fd)) {
        node.incarnation.setGeneration(*generation);
    } else if (errno == ENOTTY || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) {
        worker.withoutGenerations = node.fileID.device;
    }
}

void ParallelWalker::tallyFiles(Worker& worker, int fd, const std::string& path, std::int64_t& bytes,
                                std::int64_t& files) {
    LocalTypeTallies& local = worker.types;
    for (const DirEntryView& entry : worker.reader.entries()) {
        if (entry.isDirectory() || beingDeletedHere(fd, entry.name)) continue;
        auto size = static_cast<std::int64_t>(entry.allocSize);
        if (entry.linkCount >= 2 && !m_sinks.deduper.insert(entry.deviceID, entry.fileID)) size = 0;
        bytes += size;
        files += 1;

        ExtensionBuffer extBuffer;
        const std::string_view ext = lowercaseExtension(entry.name, extBuffer);
        const FileType type = fileTypeByExtension(ext);
        local.add(type, size);
        if (size < 1) continue;

        auto makePath = [&path, &entry] {
            std::string full;
            full.reserve(path.size() + 1 + entry.name.size());
            full = path;
            appendPathComponent(full, entry.name);
            return full;
        };
        if (size > m_sinks.topFiles.threshold()) {
            m_sinks.topFiles.offer(makePath, size, entry.modTime, type,
                                   ItemIdentity{FileID{entry.deviceID, entry.fileID}, entry.birth()});
        }
        if (size >= kDiskImageMinSize && isDiskImageExtension(ext)) {
            m_sinks.diskImages.append(LargeFile{makePath(), size, entry.modTime, FileType::diskImage,
                                                ItemIdentity{FileID{entry.deviceID, entry.fileID}, entry.birth()}});
        }
    }
}

bool ParallelWalker::beingDeletedHere(int fd, std::string_view name) const {
    // The registry's lock is taken only for a name of this process's own,
    // and the entry read only for a name under way: a planted one that
    // carries it is another item, and is walked.
    return name.starts_with(m_ownStagedPrefix) && stagedHereNow(fd, name);
}

void ParallelWalker::reportProgress(std::int64_t files, std::int64_t bytes, const std::string& path) {
    ScanCounters::Snapshot counts;
    if (!m_sinks.counters.addDirectory(files, bytes, &counts)) return;
    // Sent after the counters' lock is released.
    m_sinks.stream.send(ScanUpdate{ScanUpdate::Progress{counts.files + counts.dirs, counts.bytes, path}});
}

}  // namespace tolm::engine
