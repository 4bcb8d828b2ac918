#include "engine/removal/FreedWhenEmptied.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/common/DirectoryReader.h"
#include "engine/common/FileType.h"
#include "engine/common/TestHooks.h"

namespace tolm::engine {
namespace {

constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::int64_t blocksOf(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

// An opened folder as the walk needs it: where it lies, its own blocks, and
// whether a mount starts there (a bind mount keeps the device number).
struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t bytes = 0;
    bool mountRoot = false;
};

bool identify(int fd, Folder& out) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO | STATX_BLOCKS, &sx) != 0) return false;
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.inode = sx.stx_ino;
    out.bytes = static_cast<std::int64_t>(sx.stx_blocks) * 512;
    out.mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
}

// Whether the folder entry name inside the open folder dirFd is where a
// mount starts; when the kernel cannot say, it is taken to be one.
bool isMountRootAt(int dirFd, const std::string& name) {
    struct statx sx;
    if (::statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0)
        return false;  // gone since it was listed
    return !(sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) || (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// One folder on the way down: its name in the folder above, its descriptor
// (closed when the bound asks), its identity, and the subfolders still to
// visit.
struct Frame {
    std::string name;
    Descriptor fd;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> pending;
};

// A file with several links: its blocks come back only once the walk has
// met every one of them.
struct LinkTally {
    std::uint32_t links = 0;
    std::uint32_t seen = 0;
    std::int64_t bytes = 0;
};

class FreedWalk {
public:
    FreedWalk(dev_t device, const FreedWalkOptions& options) : m_device(device), m_options(options) {}

    // Walks the open folder; countTop: whether the folder itself goes too.
    // False when the folder itself cannot be listed.
    bool run(Descriptor top, bool countTop) {
        if (!enter(std::move(top), {}, countTop)) {
            m_figure.complete = false;
            return false;
        }
        while (!m_stack.empty()) {
            if (m_options.cancel && m_options.cancel->isRaised()) {
                m_figure.complete = false;
                break;
            }
            Frame& frame = m_stack.back();
            if (frame.pending.empty()) {
                leaveTop();
                continue;
            }
            std::string name = std::move(frame.pending.back());
            frame.pending.pop_back();
            hookEnteringFolder(name, m_options.cancel);
            Descriptor child(::openat(frame.fd.get(), name.c_str(), kListFlags));
            if (!child.valid() || !enter(std::move(child), std::move(name), true)) m_figure.complete = false;
        }
        return true;
    }

    FreedFigure figure() const {
        FreedFigure figure = m_figure;
        for (const auto& [inode, tally] : m_linked) {
            if (tally.seen >= tally.links) figure.bytes += tally.bytes;
        }
        return figure;
    }

private:
    // Lists the folder (name: inside the folder on top of the stack), counts
    // its entries and pushes it with its subfolders. False when it cannot be
    // listed (it counts nothing). A mount below the top is not emptied with
    // it: passed over, uncounted, and named. One made since the folder above
    // was listed is met here; one made before, in that folder's listing.
    bool enter(Descriptor folder, std::string name, bool countOwn) {
        Folder identity;
        if (!identify(folder.get(), identity)) return false;
        if (identity.mountRoot && !m_stack.empty()) {
            noteMount(name);
            return true;
        }
        if (identity.device != m_device || !m_reader.readOpen(folder.get())) return false;
        if (countOwn && m_options.countFolders) m_figure.bytes += identity.bytes;
        Frame frame;
        frame.name = std::move(name);
        frame.device = identity.device;
        frame.inode = identity.inode;
        for (const DirEntryView& entry : m_reader.entries()) {
            if (entry.deviceID != m_device) {
                // A mount point, not the item's; a folder of another volume
                // that is no mount (a btrfs subvolume) is passed over too.
                if (entry.isDirectory() && m_figure.mountAt.empty()) {
                    const std::string entryName(entry.name);
                    if (isMountRootAt(folder.get(), entryName)) noteMount(frame.name, entryName);
                }
                continue;
            }
            if (entry.isDirectory()) {
                frame.pending.emplace_back(entry.name);
                continue;
            }
            const auto blocks = static_cast<std::int64_t>(entry.allocSize);
            const FileType type = fileTypeOfName(entry.name);
            if (entry.linkCount == 1) {
                m_figure.bytes += blocks;
                m_figure.types.add(type, blocks);
            } else {
                LinkTally& tally = m_linked[entry.fileID];
                tally.links = entry.linkCount;
                tally.bytes = blocks;
                ++tally.seen;
                // Its blocks leave its type with its last link, as they
                // leave the volume: a link outside keeps the file counted.
                m_figure.types.add(type, tally.seen == tally.links ? blocks : 0);
            }
        }
        frame.fd = std::move(folder);
        ++m_open;
        m_stack.push_back(std::move(frame));
        if (const TestHooks* hooks = testHooks(); hooks && hooks->freedFolderListed)
            hooks->freedFolderListed(m_stack.back().fd.get());
        closeShallowestOverBound();
        return true;
    }

    // Names the first mount met: the folders on the stack below the walk's
    // own, then the given names.
    void noteMount(std::string_view name, std::string_view inside = {}) {
        if (!m_figure.mountAt.empty()) return;
        std::string path;
        for (size_t i = 1; i < m_stack.size(); ++i) path.append(m_stack[i].name).push_back('/');
        for (const std::string_view part : {name, inside}) {
            if (part.empty()) continue;
            path.append(part).push_back('/');
        }
        if (path.empty()) return;  // the walk's own folder: never a mount below it
        path.pop_back();
        m_figure.mountAt = std::move(path);
    }

    void closeShallowestOverBound() {
        for (size_t i = 0; m_open > m_options.maxOpenFolders && i + 1 < m_stack.size(); ++i) {
            if (!m_stack[i].fd.valid()) continue;
            m_stack[i].fd.reset();
            --m_open;
        }
    }

    // The top folder is done. Its parent, when closed, is reopened through
    // ".." first, and must be the folder that was left.
    void leaveTop() {
        Frame done = std::move(m_stack.back());
        m_stack.pop_back();
        if (!m_stack.empty() && !m_stack.back().fd.valid()) {
            Frame& parent = m_stack.back();
            Descriptor up(::openat(done.fd.get(), "..", kListFlags));
            struct stat st;
            if (up.valid() && ::fstat(up.get(), &st) == 0 && st.st_dev == parent.device && st.st_ino == parent.inode) {
                parent.fd = std::move(up);
                ++m_open;
            } else {
                // The tree moved under the walk: what is left stays uncounted.
                m_figure.complete = false;
                m_stack.clear();
            }
        }
        --m_open;
    }

    dev_t m_device;
    const FreedWalkOptions& m_options;
    DirectoryReader m_reader;
    std::vector<Frame> m_stack;
    std::unordered_map<std::uint64_t, LinkTally> m_linked;
    int m_open = 0;
    FreedFigure m_figure;
};

}  // namespace

FreedFigure freedWhenEmptied(int parentFd, const std::string& name, const struct stat& item,
                             const FreedWalkOptions& options) {
    if (!S_ISDIR(item.st_mode)) {
        FreedFigure file{item.st_nlink == 1 ? blocksOf(item) : 0, true, {}};
        file.types.add(fileTypeOfName(name), file.bytes);
        return file;
    }
    Descriptor folder(::openat(parentFd, name.c_str(), kListFlags));
    struct stat st;
    if (!folder.valid() || ::fstat(folder.get(), &st) != 0 || st.st_dev != item.st_dev || st.st_ino != item.st_ino)
        return {0, false, {}};
    FreedWalk walk(item.st_dev, options);
    walk.run(std::move(folder), true);
    return walk.figure();
}

std::optional<FreedFigure> freedWhenEmptiedInside(int folderFd, const FreedWalkOptions& options) {
    // A descriptor of its own: listing must not move the caller's offset.
    Descriptor folder(::openat(folderFd, ".", kListFlags));
    struct stat st;
    if (!folder.valid() || ::fstat(folder.get(), &st) != 0) return std::nullopt;
    FreedWalk walk(st.st_dev, options);
    if (!walk.run(std::move(folder), false)) return std::nullopt;
    return walk.figure();
}

}  // namespace tolm::engine
