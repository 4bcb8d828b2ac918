#include "engine/duplicates/DuplicateFinder.h"

// Concurrency contract
//
// findDuplicates runs in two phases, each on the same set of threads: the
// calling thread plus up to `workers - 1` std::threads, all joined before
// the phase ends. Nothing is shared between calls.
//
// Walk: a stack of folders still to read, guarded by one mutex; a worker
// takes a folder, lists it with its own DirectoryReader and fills that
// folder's own record (files and subfolders in name order), which no
// other thread touches; then pushes the subfolders in one locked step. The
// walk order (depth first, entries by name) is rebuilt from the
// records on the calling thread once every worker has been joined, so the
// result does not depend on which thread read what.
//
// Hashing: one priority queue of tasks (largest file first), guarded by one
// mutex; one task per file and stage, so every thread takes part in a size
// bucket of any number of files. A "sample" task reads a candidate's first
// and last bytes (a small file whole), a "whole" task hashes all of it; only
// a candidate's own task writes the candidate. The thread that finishes the
// last sample of a size bucket (an atomic count, acq_rel) buckets it by
// sample and queues a whole task for every file that shares its sample with
// a size-mate. Groups are made from the whole-file digests on the calling
// thread once every worker has been joined. The cancel flag is read before
// every folder, every task and every block.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <queue>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/common/DirectoryReader.h"
#include "engine/duplicates/Sha256.h"
#include "engine/removal/SharedBlocks.h"

namespace tolm::engine {

namespace {

constexpr std::size_t kBlockSize = 1'048'576;
using Digest = Sha256Digest;

struct DigestHash {
    std::size_t operator()(const Digest& digest) const noexcept {
        std::size_t h;
        std::memcpy(&h, digest.data(), sizeof h);  // a digest's bytes are already well mixed
        return h;
    }
};

// Areas that never hold candidates: every entry whose full path contains
// one of these is skipped.
constexpr std::string_view kSkippedAreas[] = {
    "/node_modules/", "/.git/", ".app/", ".framework/", "/Library/Caches/",
};

bool inSkippedArea(std::string_view path) {
    for (std::string_view area : kSkippedAreas) {
        if (path.find(area) != std::string_view::npos) return true;
    }
    return false;
}

bool cancelled(const CancelFlag* cancel) { return cancel && cancel->isRaised(); }

int workerCount(int asked) {
    if (asked > 0) return std::min(asked, 256);
    const unsigned cpus = std::thread::hardware_concurrency();
    return cpus == 0 ? 1 : static_cast<int>(std::min(cpus, 256u));
}

// Runs work(index) on the calling thread and on up to count - 1 more
// threads; returns once all of them have finished. Threads that cannot be
// started are simply not there: the calling thread always works.
template <class Work>
void onThreads(int count, Work work) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i < count; ++i) {
        try {
            threads.emplace_back(work, i);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
    for (std::thread& thread : threads) thread.join();
}

// ---- walk

struct WalkFile {
    std::string path;
    FileID id;
    std::int64_t size = 0;
};

struct WalkFolder {
    std::string path;
    bool isRoot = false;
    FileID listedAs;    // identity from the parent's listing (not for a root)
    dev_t rootDev = 0;  // device of the root (set when the root is opened)
    // The root's volume may let files share blocks (set when it is opened):
    // the walk never leaves it, so this holds for every file below.
    bool rootMayShare = false;
    std::vector<WalkFile> files;
    std::vector<std::unique_ptr<WalkFolder>> subfolders;
    // Files and subfolders in name order: index into one of the two.
    struct Step {
        bool folder;
        std::uint32_t index;
    };
    std::vector<Step> order;
};

std::string joinPath(const std::string& folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// Opens a folder to list: a root by its path (a link naming the root is
// the user's choice of folder), anything below only when the path still
// names the very folder the parent listed, never through a link.
int openWalkFolder(WalkFolder& folder) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.isRoot ? 0 : O_NOFOLLOW);
    const int fd = ::open(folder.path.c_str(), flags);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    if (folder.isRoot) {
        folder.rootDev = st.st_dev;
        folder.rootMayShare = volumeMayShareBlocks(fd);
    } else if (st.st_dev != folder.listedAs.device || st.st_ino != folder.listedAs.inode) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class Walk {
public:
    Walk(const DuplicateSearch& search) : m_search(search) {}

    std::vector<std::unique_ptr<WalkFolder>> run(int workers) {
        std::vector<std::unique_ptr<WalkFolder>> roots;
        for (const std::string& root : m_search.roots) {
            auto folder = std::make_unique<WalkFolder>();
            folder->path = root;
            while (folder->path.size() > 1 && folder->path.back() == '/') folder->path.pop_back();
            folder->isRoot = true;
            m_stack.push_back(folder.get());
            roots.push_back(std::move(folder));
        }
        m_pending = m_stack.size();
        onThreads(workers, [this](int) { work(); });
        return roots;
    }

private:
    void work() {
        DirectoryReader reader;
        std::vector<std::uint32_t> byName;
        for (;;) {
            WalkFolder* folder = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_stack.empty() || m_pending == 0; });
                if (m_stack.empty()) return;
                folder = m_stack.back();
                m_stack.pop_back();
            }
            if (!cancelled(m_search.cancel)) read(*folder, reader, byName);
            std::lock_guard lock(m_mutex);
            for (auto& sub : folder->subfolders) m_stack.push_back(sub.get());
            m_pending += folder->subfolders.size();
            --m_pending;
            if (m_pending == 0 || !folder->subfolders.empty()) m_ready.notify_all();
        }
    }

    void read(WalkFolder& folder, DirectoryReader& reader, std::vector<std::uint32_t>& byName) {
        const int fd = openWalkFolder(folder);
        if (fd < 0) return;  // unreadable folders are passed over
        const bool listed = reader.readOpen(fd);
        ::close(fd);
        if (!listed) return;
        // Entries by name (bytes), so which copy comes first, and is kept,
        // does not depend on how the file system happens to list a folder.
        const auto entries = reader.entries();
        byName.resize(entries.size());
        for (std::uint32_t i = 0; i < byName.size(); ++i) byName[i] = i;
        std::sort(byName.begin(), byName.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return entries[a].name < entries[b].name; });
        for (std::uint32_t i : byName) {
            const DirEntryView& entry = entries[i];
            if (!m_search.includeHidden && entry.name.front() == '.') continue;
            // A folder on another device (a mount point) is not entered, and
            // a file there (a bind-mounted file) is not taken.
            if (entry.deviceID != folder.rootDev) continue;
            std::string path = joinPath(folder.path, entry.name);
            if (entry.isDirectory()) {
                // Everything below a folder whose path + "/" lies in a
                // skipped area would be skipped entry by entry: not entering
                // it gives the same candidates.
                path += '/';
                if (inSkippedArea(path)) continue;
                path.pop_back();
                auto sub = std::make_unique<WalkFolder>();
                sub->path = std::move(path);
                sub->listedAs = FileID{entry.deviceID, entry.fileID};
                sub->rootDev = folder.rootDev;
                folder.order.push_back({true, static_cast<std::uint32_t>(folder.subfolders.size())});
                folder.subfolders.push_back(std::move(sub));
            } else if (entry.objType == kObjTypeRegular) {
                const auto size = static_cast<std::int64_t>(entry.logicalSize);
                if (size < m_search.minSize || inSkippedArea(path)) continue;
                folder.order.push_back({false, static_cast<std::uint32_t>(folder.files.size())});
                folder.files.push_back(WalkFile{std::move(path), FileID{entry.deviceID, entry.fileID}, size});
            }
            // Symbolic links, FIFOs, sockets and devices are never candidates.
        }
    }

    const DuplicateSearch& m_search;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<WalkFolder*> m_stack;  // guarded by m_mutex
    std::size_t m_pending = 0;         // folders queued or being read; guarded by m_mutex
};

// The files of the walk in walk order: roots in order, depth first, each
// folder's entries in name order.
std::vector<const WalkFile*> inWalkOrder(const std::vector<std::unique_ptr<WalkFolder>>& roots) {
    std::vector<const WalkFile*> files;
    struct Frame {
        const WalkFolder* folder;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (const auto& root : roots) {
        stack.push_back({root.get(), 0});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.folder->order.size()) {
                stack.pop_back();
                continue;
            }
            const WalkFolder::Step step = frame.folder->order[frame.next++];
            if (step.folder) {
                stack.push_back({frame.folder->subfolders[step.index].get(), 0});
            } else {
                files.push_back(&frame.folder->files[step.index]);
            }
        }
    }
    return files;
}

// ---- hashing

// Bytes read from the start and from the end of a file in the first stage.
// Files that share a size usually differ there already (a header, a
// trailer, a counter, or random bytes throughout), so most never need a
// second stage.
constexpr std::int64_t kSampleBytes = 4096;
// Files up to this size are read whole in the first stage: one read costs
// about what two samples cost, and then no second stage is needed.
constexpr std::int64_t kReadWholeUpTo = 4 * kSampleBytes;

struct Candidate {
    const WalkFile* file = nullptr;
    std::uint32_t bucket = 0;
    bool readable = false;      // still in the running; at the end: `full` is its digest
    TimePoint modTime{};        // read from the open file in the first stage
    Incarnation incarnation{};  // read from the open file in the first stage
    Digest sample{};            // digest of the first and the last kSampleBytes
    Digest full{};              // digest of the whole file
};

struct Bucket {
    std::int64_t size = 0;
    std::vector<std::uint32_t> members;  // candidates, walk order
    std::atomic<std::size_t> samplesLeft{0};
};

struct Task {
    enum Kind : std::uint8_t { sample, whole };
    std::int64_t size;  // of the file: larger first
    Kind kind;
    std::uint32_t candidate;
};

struct TaskOrder {
    // priority_queue puts the "largest" on top: larger files first, so the
    // longest digests start first and the last thread does not wait on one.
    bool operator()(const Task& a, const Task& b) const {
        if (a.size != b.size) return a.size < b.size;
        return a.kind < b.kind;
    }
};

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int fd;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
};

// Two stages, each one task per file, so a size group of any number of
// files is spread over every thread and each file is read at most twice:
// 1. sample: the first and last kSampleBytes (a small file whole); when
//    the last sample of a size bucket is in, files are bucketed by it and a
//    file no size-mate matches drops out;
// 2. whole: the SHA-256 of every byte of each remaining file.
// Files are then grouped by size and whole-file digest.
class Hashing {
public:
    Hashing(const DuplicateSearch& search, std::vector<Candidate>& candidates, std::vector<Bucket>& buckets)
        : m_search(search), m_candidates(candidates), m_buckets(buckets) {
        std::vector<Task> tasks;
        tasks.reserve(m_candidates.size());
        for (std::uint32_t i = 0; i < m_candidates.size(); ++i) {
            tasks.push_back(Task{m_candidates[i].file->size, Task::sample, i});
        }
        m_queue = decltype(m_queue)(TaskOrder{}, std::move(tasks));
        m_pending = m_candidates.size();
    }

    void run(int workers) {
        onThreads(workers, [this](int) { work(); });
    }

private:
    void work() {
        std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockSize]);
        const std::unique_ptr<Sha256> hasher = Sha256::make();
        if (!hasher) return;
        std::vector<Task> next;
        for (;;) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_queue.empty() || m_pending == 0 || m_stop; });
                if (m_stop || m_queue.empty()) return;
                task = m_queue.top();
                m_queue.pop();
            }
            if (cancelled(m_search.cancel)) {
                std::lock_guard lock(m_mutex);
                m_stop = true;
                m_ready.notify_all();
                return;
            }
            next.clear();
            Candidate& candidate = m_candidates[task.candidate];
            if (task.kind == Task::sample) {
                hashSample(candidate, *hasher, block.get());
                Bucket& bucket = m_buckets[candidate.bucket];
                if (bucket.samplesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) resolve(bucket, next);
            } else {
                hashWhole(candidate, *hasher, block.get());
            }
            std::lock_guard lock(m_mutex);
            for (const Task& t : next) m_queue.push(t);
            m_pending += next.size();
            --m_pending;
            if (m_pending == 0 || next.size() > 1) {
                m_ready.notify_all();
            } else if (next.size() == 1) {
                m_ready.notify_one();
            }
        }
    }

    // Opens a candidate and checks that it is still the regular file of the
    // size the walk saw, with the same device and inode (and, after its
    // first stage, the same modification time). -1 otherwise.
    int open(const Candidate& candidate, bool sameTime, struct stat* opened = nullptr) const {
        const char* path = candidate.file->path.c_str();
        const int fd = m_search.openFile ? m_search.openFile(path) : openCandidate(path);
        if (fd < 0) return -1;
        struct stat own;
        struct stat& st = opened ? *opened : own;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != candidate.file->id.device ||
            st.st_ino != candidate.file->id.inode || st.st_size != candidate.file->size ||
            (sameTime && timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec) != candidate.modTime)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Reads exactly `length` bytes at `offset` into block; false on a
    // failure or a file that ended early.
    static bool readFully(int fd, unsigned char* block, std::size_t length, std::int64_t offset) {
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n =
                ::pread(fd, block + got, length - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    // First stage: the digest of the first and the last kSampleBytes, or of
    // the whole file when it is small (then it is the whole-file digest).
    void hashSample(Candidate& candidate, Sha256& hasher, unsigned char* block) {
        struct stat st;
        FdGuard fd{open(candidate, false, &st)};
        if (fd.fd < 0) return;
        candidate.modTime = timePointFrom(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        candidate.incarnation = incarnationOf(fd.fd);
        const std::int64_t size = candidate.file->size;
        std::size_t length = static_cast<std::size_t>(size);
        if (size <= kReadWholeUpTo) {
            if (!readFully(fd.fd, block, length, 0)) return;
        } else {
            // Only these bytes are wanted now: no read-ahead past them.
            ::posix_fadvise(fd.fd, 0, 0, POSIX_FADV_RANDOM);
            length = 2 * kSampleBytes;
            if (!readFully(fd.fd, block, kSampleBytes, 0) ||
                !readFully(fd.fd, block + kSampleBytes, kSampleBytes, size - kSampleBytes)) {
                return;
            }
        }
        if (!hasher.start() || !hasher.update(block, length) || !hasher.finish(candidate.sample)) return;
        if (size <= kReadWholeUpTo) candidate.full = candidate.sample;
        candidate.readable = true;
    }

    // Second stage: the digest of every byte of the file.
    void hashWhole(Candidate& candidate, Sha256& hasher, unsigned char* block) {
        candidate.readable = false;
        FdGuard fd{open(candidate, true)};
        if (fd.fd < 0) return;
        ::posix_fadvise(fd.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        if (!hasher.start()) return;
        const std::int64_t size = candidate.file->size;
        for (std::int64_t offset = 0; offset < size; offset += kBlockSize) {
            if (cancelled(m_search.cancel)) return;
            const auto length = static_cast<std::size_t>(std::min<std::int64_t>(size - offset, kBlockSize));
            if (!readFully(fd.fd, block, length, offset) || !hasher.update(block, length)) return;
        }
        candidate.readable = hasher.finish(candidate.full);
    }

    // Every sample of the bucket is in: a file whose sample no size-mate
    // shares cannot be a copy. Small files are done (their sample is the
    // whole file); every other file that shares its sample is read whole.
    void resolve(Bucket& bucket, std::vector<Task>& next) {
        if (bucket.size <= kReadWholeUpTo) return;
        std::unordered_map<Digest, std::uint32_t, DigestHash> matesOf;
        matesOf.reserve(bucket.members.size());
        for (std::uint32_t index : bucket.members) {
            if (m_candidates[index].readable) ++matesOf[m_candidates[index].sample];
        }
        for (std::uint32_t index : bucket.members) {
            Candidate& candidate = m_candidates[index];
            if (!candidate.readable) continue;
            if (matesOf[candidate.sample] < 2) {
                candidate.readable = false;
            } else {
                next.push_back(Task{bucket.size, Task::whole, index});
            }
        }
    }

    const DuplicateSearch& m_search;
    std::vector<Candidate>& m_candidates;
    std::vector<Bucket>& m_buckets;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::priority_queue<Task, std::vector<Task>, TaskOrder> m_queue;  // guarded by m_mutex
    std::size_t m_pending = 0;                                        // tasks queued or running; guarded by m_mutex
    bool m_stop = false;                                              // cancelled; guarded by m_mutex
};

}  // namespace

std::int64_t DuplicateGroup::wastedBytes() const {
    return copies.empty() ? 0 : size * static_cast<std::int64_t>(copies.size() - 1);
}

bool DuplicateGroup::wasteMayBeShared() const {
    return std::any_of(copies.begin() + (copies.empty() ? 0 : 1), copies.end(),
                       [](const DuplicateCopy& copy) { return copy.mayShareBlocks; });
}

std::vector<std::string> DuplicateGroup::paths() const {
    std::vector<std::string> result;
    result.reserve(copies.size());
    for (const DuplicateCopy& copy : copies) result.push_back(copy.path);
    return result;
}

std::string duplicateKey(std::string_view digest, std::int64_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    key.reserve(digest.size() * 2 + 21);
    for (char c : digest) {
        const auto byte = static_cast<unsigned char>(c);
        key += kHex[byte >> 4];
        key += kHex[byte & 0x0f];
    }
    key += '-';
    key += std::to_string(size);
    return key;
}

int openCandidate(const char* path) { return ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }

CopyState checkCopy(const DuplicateCopy& copy, std::int64_t size) {
    EntryAttributes now;
    const int error = readEntryAttributes(AT_FDCWD, copy.path.c_str(), now);
    if (error == ENOENT || error == ENOTDIR) return CopyState::gone;
    if (error != 0) return CopyState::changed;
    const bool same = now.objType == kObjTypeRegular && now.deviceID == copy.id.device && now.fileID == copy.id.inode &&
                      static_cast<std::int64_t>(now.logicalSize) == size && now.modTime == copy.modTime;
    return same ? CopyState::same : CopyState::changed;
}

std::vector<DuplicateGroup> findDuplicates(const std::vector<std::string>& roots, std::int64_t minSize) {
    DuplicateSearch search;
    search.roots = roots;
    search.minSize = minSize;
    return findDuplicates(search);
}

std::vector<DuplicateGroup> findDuplicates(const DuplicateSearch& search) {
    const int workers = workerCount(search.workers);

    // 1. Walk, then take each file once by (device, inode), first path in
    // walk order.
    const auto roots = Walk(search).run(workers);
    if (cancelled(search.cancel)) return {};
    std::vector<const WalkFile*> files;
    {
        std::unordered_set<FileID> seen;
        for (const WalkFile* file : inWalkOrder(roots)) {
            if (seen.insert(file->id).second) files.push_back(file);
        }
    }

    // 2. Size buckets; only sizes held by two or more files are read.
    std::vector<Bucket> buckets;
    std::vector<Candidate> candidates;
    {
        std::unordered_map<std::int64_t, std::uint32_t> count;
        for (const WalkFile* file : files) ++count[file->size];
        std::unordered_map<std::int64_t, std::uint32_t> bucketOf;
        std::size_t bucketCount = 0;
        for (const auto& [size, n] : count) bucketCount += n > 1 ? 1 : 0;
        buckets = std::vector<Bucket>(bucketCount);
        for (const WalkFile* file : files) {
            if (count[file->size] < 2) continue;
            auto [it, added] = bucketOf.try_emplace(file->size, static_cast<std::uint32_t>(bucketOf.size()));
            Bucket& bucket = buckets[it->second];
            if (added) bucket.size = file->size;
            bucket.members.push_back(static_cast<std::uint32_t>(candidates.size()));
            bucket.samplesLeft.fetch_add(1, std::memory_order_relaxed);
            Candidate candidate;
            candidate.file = file;
            candidate.bucket = it->second;
            candidates.push_back(std::move(candidate));
        }
    }

    // 3. Hash, largest first (the first search loads libcrypto here).
    if (!Sha256::available()) return {};
    Hashing hashing(search, candidates, buckets);
    hashing.run(workers);
    if (cancelled(search.cancel)) return {};

    // 4. Groups: equal size and whole-file digest. Buckets were numbered in
    // the walk order of their first file, which orders equal wastes. Whether
    // a copy's volume may share blocks is its root's: one look per root.
    std::unordered_map<dev_t, bool> mayShare;
    for (const auto& root : roots) {
        if (root->rootDev != 0) mayShare[root->rootDev] = mayShare[root->rootDev] || root->rootMayShare;
    }
    std::vector<DuplicateGroup> groups;
    for (const Bucket& bucket : buckets) {
        std::unordered_map<Digest, std::size_t, DigestHash> setOf;
        std::vector<std::vector<std::uint32_t>> sets;  // in the walk order of their first file
        for (std::uint32_t index : bucket.members) {
            const Candidate& candidate = candidates[index];
            if (!candidate.readable) continue;
            auto [it, added] = setOf.try_emplace(candidate.full, sets.size());
            if (added) sets.emplace_back();
            sets[it->second].push_back(index);
        }
        for (const std::vector<std::uint32_t>& members : sets) {
            if (members.size() < 2) continue;
            const Digest& digest = candidates[members.front()].full;
            DuplicateGroup group;
            group.hash = duplicateKey(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()),
                                      bucket.size);
            group.size = bucket.size;
            for (std::uint32_t index : members) {
                const Candidate& candidate = candidates[index];
                const auto sharing = mayShare.find(static_cast<dev_t>(candidate.file->id.device));
                group.copies.push_back(DuplicateCopy{candidate.file->path, candidate.file->id, candidate.modTime,
                                                     candidate.incarnation,
                                                     sharing == mayShare.end() || sharing->second});
            }
            groups.push_back(std::move(group));
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.wastedBytes() > b.wastedBytes();
    });
    return groups;
}

}  // namespace tolm::engine
