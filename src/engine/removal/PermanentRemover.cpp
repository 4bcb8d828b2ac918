#include "engine/removal/PermanentRemover.h"

#include "engine/common/FileType.h"
#include "engine/common/PathText.h"
#include "engine/common/TestHooks.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Walk contract: one explicit stack of open folders, depth first. Entries are
// unlinked as the listing returns them; a folder is removed with
// unlinkat(AT_REMOVEDIR) once its own listing is exhausted. Every folder is
// opened with O_NOFOLLOW relative to its parent's descriptor, so a symbolic
// link swapped in for a folder is never entered, and is checked for its
// device and for being a mount root (a bind mount keeps the device number)
// before anything inside it is touched.

namespace tolm::engine {
namespace {

constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool mountRoot = false;
    std::int64_t allocated = 0;  // the folder's own blocks, in bytes
};

bool identify(int fd, Identity& out) {
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_INO | STATX_BLOCKS, &sx) != 0)
        return false;
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.inode = sx.stx_ino;
    out.allocated = static_cast<std::int64_t>(sx.stx_blocks) * 512;
    out.mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
}

struct Frame {
    DIR* dir = nullptr;  // null while closed to stay under the descriptor bound
    std::string name;    // name inside the parent folder
    Identity identity;
    std::vector<std::string> skip;  // entries that failed; a reopened listing starts over
};

class TreeRemoval {
public:
    TreeRemoval(std::string rootPath, int parentFd, const RemovalOptions& options, RemovalReport& report)
        : m_rootPath(std::move(rootPath)), m_parentFd(parentFd), m_options(options), m_report(report) {}

    // Removes the folder name inside the parent, which must still be the
    // folder that was checked (expectedInode).
    void run(const std::string& name, const Identity& parentIdentity, ino_t expectedInode) {
        const int fd = openat(m_parentFd, name.c_str(), kOpenFolderFlags);
        if (fd < 0) return fail(m_rootPath, errno);
        Identity identity;
        if (!identify(fd, identity)) {
            const int error = errno;
            close(fd);
            return fail(m_rootPath, error);
        }
        if (identity.inode != expectedInode) {
            close(fd);
            return fail(m_rootPath, ESTALE);
        }
        if (kept(identity)) {
            close(fd);
            return fail(m_rootPath, EPERM);
        }
        // The item itself must live on its parent's volume: removing a mount
        // point's contents would wipe another volume.
        if (identity.device != parentIdentity.device || identity.mountRoot) {
            close(fd);
            return fail(m_rootPath, EXDEV);
        }
        m_device = identity.device;
        DIR* dir = fdopendir(fd);
        if (!dir) {
            const int error = errno;
            close(fd);
            return fail(m_rootPath, error);
        }
        m_stack.push_back(Frame{dir, name, identity, {}});
        m_open = 1;
        walk();
    }

private:
    void fail(const std::string& path, int error) { m_report.failures.push_back({path, error}); }

    // Compared on the identity already read for the device check.
    bool kept(const Identity& identity) const {
        return std::any_of(m_options.keep.begin(), m_options.keep.end(), [&](const FileID& id) {
            return id.device == identity.device && id.inode == identity.inode;
        });
    }

    std::string pathOf(const std::string& leaf) const {
        std::string path = m_rootPath;
        for (size_t i = 1; i < m_stack.size(); ++i) {
            path += '/';
            path += m_stack[i].name;
        }
        if (!leaf.empty()) {
            path += '/';
            path += leaf;
        }
        return path;
    }

    void walk() {
        while (!m_stack.empty()) {
            if (cancelled()) return stop();
            Frame& top = m_stack.back();
            errno = 0;
            dirent* entry = readdir(top.dir);
            if (!entry) {
                if (errno != 0) fail(pathOf(""), errno);
                if (!finishTop()) return;
                continue;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (!top.skip.empty() && std::find(top.skip.begin(), top.skip.end(), name) != top.skip.end()) continue;
            const int fd = dirfd(top.dir);
            unsigned char type = entry->d_type;
            if (type != DT_DIR) {
                // Read before unlinking: only the last link's blocks come back.
                struct stat st;
                if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    const int error = errno;
                    if (error != ENOENT) skipEntry(top, name, error);
                    continue;
                }
                if (S_ISDIR(st.st_mode)) {
                    type = DT_DIR;
                } else {
                    if (unlinkat(fd, name, 0) != 0) {
                        const int error = errno;
                        if (error != ENOENT) skipEntry(top, name, error);
                    } else {
                        tallyRemoved(name, st);
                    }
                    continue;
                }
            }
            // The name points into the listing's buffer, which descending
            // may free (closing the folder to stay under the bound).
            descend(std::string(name));
        }
    }

    // A file's name went: it counts as a file of its type, and its blocks
    // leave (the volume and its type) with its last link, read before the
    // unlink. A link elsewhere keeps the file, and the survey counts it there.
    void tallyRemoved(const char* name, const struct stat& st) {
        const std::int64_t blocks = st.st_nlink == 1 ? static_cast<std::int64_t>(st.st_blocks) * 512 : 0;
        m_report.freedBytes += blocks;
        m_report.types.add(fileTypeOfName(name), blocks);
    }

    void skipEntry(Frame& frame, const std::string& name, int error) {
        fail(pathOf(name), error);
        frame.skip.push_back(name);
    }

    void descend(std::string name) {
        Frame& parent = m_stack.back();
        const int fd = openat(dirfd(parent.dir), name.c_str(), kOpenFolderFlags);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT) return;
            // Replaced by a non-folder since the listing: remove it as an entry.
            if ((error == ENOTDIR || error == ELOOP) && unlinkat(dirfd(parent.dir), name.c_str(), 0) == 0) return;
            return skipEntry(parent, name, error);
        }
        Identity identity;
        if (!identify(fd, identity)) {
            const int error = errno;
            close(fd);
            return skipEntry(parent, name, error);
        }
        if (identity.device != m_device || identity.mountRoot) {
            close(fd);
            return skipEntry(parent, name, EXDEV);
        }
        if (kept(identity)) {
            close(fd);
            return skipEntry(parent, name, EPERM);
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            const int error = errno;
            close(fd);
            return skipEntry(parent, name, error);
        }
        if (m_open >= m_options.maxOpenFolders) {
            closedir(parent.dir);
            parent.dir = nullptr;
            --m_open;
        }
        hookEnteringFolder(name, m_options.cancel);
        m_stack.push_back(Frame{dir, std::move(name), identity, {}});
        ++m_open;
    }

    // The top folder's listing is exhausted: close it and remove it from its
    // parent. Returns false when the walk must stop.
    bool finishTop() {
        Frame done = std::move(m_stack.back());
        m_stack.pop_back();
        if (m_stack.empty()) {
            closedir(done.dir);
            --m_open;
            if (unlinkat(m_parentFd, done.name.c_str(), AT_REMOVEDIR) != 0) {
                fail(m_rootPath, errno);
            } else {
                m_report.freedBytes += done.identity.allocated;
            }
            return true;
        }
        Frame& parent = m_stack.back();
        if (!parent.dir && !reopenParent(done, parent)) {
            closedir(done.dir);
            --m_open;
            abandon();
            return false;
        }
        closedir(done.dir);
        --m_open;
        if (unlinkat(dirfd(parent.dir), done.name.c_str(), AT_REMOVEDIR) != 0) {
            const std::string path = pathOf(done.name);
            const int error = errno;
            if (error != ENOENT) {
                fail(path, error);
                parent.skip.push_back(std::move(done.name));
            }
        } else {
            m_report.freedBytes += done.identity.allocated;
        }
        return true;
    }

    // Comes back up through ".." and checks it is still the folder we left:
    // if the tree was moved meanwhile we would be somewhere else entirely.
    bool reopenParent(const Frame& child, Frame& parent) {
        const int fd = openat(dirfd(child.dir), "..", kOpenFolderFlags);
        if (fd < 0) return false;
        Identity identity;
        if (!identify(fd, identity) || identity.device != parent.identity.device ||
            identity.inode != parent.identity.inode) {
            close(fd);
            return false;
        }
        parent.dir = fdopendir(fd);
        if (!parent.dir) {
            close(fd);
            return false;
        }
        ++m_open;
        return true;
    }

    bool cancelled() const { return m_options.cancel && m_options.cancel->isRaised(); }

    // Told to stop: what is left stays, reported once as the item's.
    void stop() {
        for (Frame& frame : m_stack) {
            if (frame.dir) closedir(frame.dir);
        }
        m_stack.clear();
        m_open = 0;
        fail(m_rootPath, ECANCELED);
    }

    // The way back up is lost: report every folder still pending.
    void abandon() {
        while (!m_stack.empty()) {
            fail(pathOf(""), ESTALE);
            if (m_stack.back().dir) closedir(m_stack.back().dir);
            m_stack.pop_back();
        }
        m_open = 0;
    }

    std::string m_rootPath;
    int m_parentFd;
    const RemovalOptions& m_options;
    RemovalReport& m_report;
    std::vector<Frame> m_stack;
    dev_t m_device = 0;
    int m_open = 0;
};

}  // namespace

std::string systemErrorText(int error) {
    char buffer[256];
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

std::string RemovalReport::description() const {
    if (failures.empty()) return {};
    const auto& first = failures.front();
    return "Couldn't remove " + first.path + ": " + systemErrorText(first.error);
}

RemovalReport removeEntryAt(int folderFd, const std::string& name, const std::string& shownPath,
                            const RemovalOptions& options, const struct stat* expected) {
    RemovalReport report;
    struct stat st;
    if (options.cancel && options.cancel->isRaised()) {
        report.failures.push_back({shownPath, ECANCELED});
    } else if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        report.failures.push_back({shownPath, errno});
    } else if (expected && (st.st_ino != expected->st_ino || st.st_dev != expected->st_dev)) {
        // Something else took the checked item's name since the check.
        report.failures.push_back({shownPath, ESTALE});
    } else if (!S_ISDIR(st.st_mode)) {
        if (unlinkat(folderFd, name.c_str(), 0) != 0) {
            report.failures.push_back({shownPath, errno});
        } else {
            const std::int64_t blocks = st.st_nlink == 1 ? static_cast<std::int64_t>(st.st_blocks) * 512 : 0;
            report.freedBytes += blocks;
            // The name may be a stand-in (a removal renames first): typed as shown.
            report.types.add(fileTypeOfName(lastComponent(shownPath)), blocks);
        }
    } else {
        Identity parentIdentity;
        if (!identify(folderFd, parentIdentity)) {
            report.failures.push_back({shownPath, errno});
        } else {
            TreeRemoval(shownPath, folderFd, options, report).run(name, parentIdentity, st.st_ino);
        }
    }
    report.removed = report.failures.empty();
    return report;
}

RemovalReport removeResolved(const ResolvedItem& item, const RemovalOptions& options) {
    return removeEntryAt(item.parent.get(), item.name, item.path, options, &item.item);
}

}  // namespace tolm::engine
