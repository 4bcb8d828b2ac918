#include "engine/removal/MountTable.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "engine/common/PathText.h"
#include "engine/common/SmallFile.h"

namespace tolm::engine {
namespace {

// A mountinfo field with "\ooo" escapes decoded.
std::string decoded(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// path relative to folder ("" when they are equal); both normal.
std::string_view below(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.substr(1);
    return path.size() == folder.size() ? std::string_view() : path.substr(folder.size() + 1);
}

std::string joined(const std::string& folder, std::string_view relative) {
    if (relative.empty()) return folder;
    return (folder == "/" ? std::string() : folder) + "/" + std::string(relative);
}

// The mount realPath is reached through: the last listed one whose mount
// point is the longest that holds it (a later mount hides an earlier one at
// the same place).
const MountEntry* mountShowing(const std::string& realPath, const std::vector<MountEntry>& table) {
    const MountEntry* through = nullptr;
    for (const MountEntry& entry : table) {
        if (!isAtOrInside(realPath, entry.mountPoint)) continue;
        if (!through || entry.mountPoint.size() >= through->mountPoint.size()) through = &entry;
    }
    return through;
}

// Where path, shown through the mount, lies inside its file system, from
// the file system's top. path must be at or inside the mount point.
std::string placeIn(const MountEntry& mount, const std::string& path) {
    return normalisePath(joined(mount.root, below(path, mount.mountPoint)));
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> table;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string_view> fields = fieldsOf(text.substr(at, end - at));
        at = end + 1;
        // id, parent id, major:minor, root, mount point, ...
        if (fields.size() < 5) continue;
        const std::string_view numbers = fields[2];
        const size_t colon = numbers.find(':');
        unsigned major = 0;
        unsigned minor = 0;
        if (colon == std::string_view::npos ||
            std::from_chars(numbers.data(), numbers.data() + colon, major).ec != std::errc() ||
            std::from_chars(numbers.data() + colon + 1, numbers.data() + numbers.size(), minor).ec != std::errc())
            continue;
        MountEntry entry{makedev(major, minor), decoded(fields[3]), decoded(fields[4])};
        if (std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), entry.id).ec != std::errc() ||
            std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), entry.parentId).ec != std::errc())
            continue;
        if (entry.root.empty() || entry.root.front() != '/' || entry.mountPoint.empty() ||
            entry.mountPoint.front() != '/')
            continue;
        entry.root = normalisePath(entry.root);
        entry.mountPoint = normalisePath(entry.mountPoint);
        table.push_back(std::move(entry));
    }
    return table;
}

std::vector<MountEntry> readMountTable(const std::string& procRoot) {
    // Large systems list thousands of mounts; a few MiB is plenty.
    SmallFileRules rules;
    rules.cap = 8 << 20;
    const SmallFileRead read = readSmallFile(procRoot + "/self/mountinfo", rules);
    return read.isRead() ? parseMountInfo(read.text) : std::vector<MountEntry>();
}

std::vector<std::string> foldersHolding(const std::string& realPath, const std::vector<MountEntry>& table) {
    const MountEntry* through = mountShowing(realPath, table);
    if (!through) return {};
    const std::string place = placeIn(*through, realPath);

    std::vector<std::string> folders;
    const auto add = [&](std::string path) {
        if (std::find(folders.begin(), folders.end(), path) == folders.end()) folders.push_back(std::move(path));
    };
    add(realPath);
    for (const MountEntry& entry : table) {
        if (entry.device != through->device || !isAtOrInside(place, entry.root)) continue;
        for (std::string folder = place;; folder = parentFolder(folder)) {
            add(joined(entry.mountPoint, below(folder, entry.root)));
            if (folder == entry.root || folder == "/") break;
        }
    }
    return folders;
}

std::string firstMountInside(const std::string& realPath, const std::vector<MountEntry>& table) {
    const MountEntry* through = mountShowing(realPath, table);
    if (!through) return {};
    const std::string place = placeIn(*through, realPath);
    std::unordered_map<int, const MountEntry*> byID;
    for (const MountEntry& entry : table) byID.emplace(entry.id, &entry);
    // Each mount is made on a folder of the mount it hangs from; compared
    // where both lie on the file system, whatever path shows them.
    for (const MountEntry& entry : table) {
        const auto found = byID.find(entry.parentId);
        if (found == byID.end() || found->second == &entry) continue;
        const MountEntry& parent = *found->second;
        if (parent.device != through->device || !isAtOrInside(entry.mountPoint, parent.mountPoint)) continue;
        if (isStrictlyInside(placeIn(parent, entry.mountPoint), place)) return entry.mountPoint;
    }
    return {};
}

MountPlaces::MountPlaces(std::vector<MountEntry> table) : m_table(std::move(table)) {
    // A later mount at one point hides the earlier ones.
    for (std::size_t i = 0; i < m_table.size(); ++i) m_byMountPoint.insert_or_assign(m_table[i].mountPoint, i);
}

std::optional<DiskPlace> MountPlaces::placeOf(std::string_view realPath) const {
    if (m_byMountPoint.empty() || !realPath.starts_with('/')) return std::nullopt;
    for (std::string_view folder = realPath;;) {
        if (const auto found = m_byMountPoint.find(folder); found != m_byMountPoint.end()) {
            const MountEntry& mount = m_table[found->second];
            return DiskPlace{mount.device, normalisePath(joined(mount.root, below(realPath, mount.mountPoint)))};
        }
        if (folder == "/") return std::nullopt;
        const std::size_t slash = folder.rfind('/');
        folder = slash == 0 ? std::string_view("/") : folder.substr(0, slash);
    }
}

}  // namespace tolm::engine
