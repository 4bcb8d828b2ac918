#include "engine/FreedWhenEmptied.h"

#include <fcntl.h>

#include <vector>

#include "engine/Descriptor.h"
#include "engine/DirectoryReader.h"

namespace tolm::engine {
namespace {

constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::int64_t blocksOf(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

// One folder on the way down: its descriptor (closed when the bound asks),
// its identity, and the subfolders still to visit.
struct Frame {
    Descriptor fd;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> pending;
};

class FreedWalk {
public:
    FreedWalk(dev_t device, const FreedWalkOptions& options) : m_device(device), m_options(options) {}

    FreedFigure run(Descriptor item) {
        if (!enter(std::move(item))) m_figure.complete = false;
        while (!m_stack.empty()) {
            if (m_options.cancel && m_options.cancel->isRaised()) {
                m_figure.complete = false;
                break;
            }
            Frame& top = m_stack.back();
            if (top.pending.empty()) {
                leaveTop();
                continue;
            }
            const std::string name = std::move(top.pending.back());
            top.pending.pop_back();
            Descriptor child(::openat(top.fd.get(), name.c_str(), kListFlags));
            if (!child.valid() || !enter(std::move(child))) m_figure.complete = false;
        }
        return m_figure;
    }

private:
    // Lists the folder, counts its entries and pushes it with its
    // subfolders. False when it cannot be listed (it counts nothing).
    bool enter(Descriptor folder) {
        struct stat st;
        if (::fstat(folder.get(), &st) != 0 || st.st_dev != m_device) return false;
        if (!m_reader.readOpen(folder.get())) return false;
        m_figure.bytes += blocksOf(st);
        Frame frame;
        frame.device = st.st_dev;
        frame.inode = st.st_ino;
        for (const DirEntryView& entry : m_reader.entries()) {
            if (entry.deviceID != m_device) continue;  // a mount point: not the item's
            if (entry.isDirectory()) {
                frame.pending.emplace_back(entry.name);
            } else if (entry.linkCount == 1) {
                m_figure.bytes += static_cast<std::int64_t>(entry.allocSize);
            }
        }
        frame.fd = std::move(folder);
        ++m_open;
        m_stack.push_back(std::move(frame));
        closeShallowestOverBound();
        return true;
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
    int m_open = 0;
    FreedFigure m_figure;
};

}  // namespace

FreedFigure freedWhenEmptied(int parentFd, const std::string& name, const struct stat& item,
                             const FreedWalkOptions& options) {
    if (!S_ISDIR(item.st_mode)) return {item.st_nlink == 1 ? blocksOf(item) : 0, true};
    Descriptor folder(::openat(parentFd, name.c_str(), kListFlags));
    struct stat st;
    if (!folder.valid() || ::fstat(folder.get(), &st) != 0 || st.st_dev != item.st_dev || st.st_ino != item.st_ino)
        return {0, false};
    return FreedWalk(item.st_dev, options).run(std::move(folder));
}

}  // namespace tolm::engine
