#pragma once
// The mount table of this process (/proc/self/mountinfo), read for three
// questions: which folders really hold a given folder on its volume, which
// mounts lie inside it, and where on its volume a path lies. A home folder that is a bind mount of /data/u
// sits, on disk, inside /data; the path /home/u and climbing ".." from it
// never show that, the mount table's root field does.
//
// Thread: any; no state. Failure: an unreadable table reads as empty.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolm::engine {

struct MountEntry {
    dev_t device = 0;        // the mounted file system's device
    std::string root;        // the folder of that file system the mount shows, from its top ("/" for all)
    std::string mountPoint;  // where it is mounted
    int id = 0;              // the mount's own number
    int parentId = 0;        // the number of the mount it is mounted on
};

// Parses mountinfo text; octal escapes ("\040" for a space) are decoded.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// procRoot/self/mountinfo ("/proc" on a real system; tests pass a fake tree).
std::vector<MountEntry> readMountTable(const std::string& procRoot = "/proc");

// The paths, as the table's mounts show them, of every folder that holds
// realPath on its file system, realPath itself first: for each mount of the
// same file system whose root lies at or above realPath's place in it, the
// folders from that place up to the mount's root. realPath must be canonical
// (no links, no "."), as realpath() gives it. Empty when no mount holds it.
std::vector<std::string> foldersHolding(const std::string& realPath, const std::vector<MountEntry>& table);

// The mount point, as the table names it, of the first mount (in the
// table's order) made on a folder strictly inside the folder realPath, on
// its file system: seen through whichever mount of that file system, so a
// mount made through another view of the same folder (a bind mount of it,
// or of a folder holding it) counts too. realPath must be canonical. Empty
// when there is none.
std::string firstMountInside(const std::string& realPath, const std::vector<MountEntry>& table);

// Where a path lies on disk, whichever mount shows it: its file system's
// device (as the table gives it) and its place from that file system's top.
// Two spellings of one folder have one place: a bind mount of /data/u at
// /home/u shows /data/u/x as /home/u/x, both at "/data/u/x" on one device.
struct DiskPlace {
    dev_t device = 0;
    std::string place;

    friend bool operator==(const DiskPlace&, const DiskPlace&) = default;
};

// The places of many paths against one table. The mount that shows a path is
// the one whose mount point is the longest that holds it (of several at one
// point, the last listed: it hides the others); it is found by one look-up
// per folder on the path, not a pass over the table.
class MountPlaces {
public:
    MountPlaces() = default;
    explicit MountPlaces(std::vector<MountEntry> table);

    // realPath's place; none when no mount holds it (an empty table) or it
    // is not an absolute path. realPath must be canonical, as realpath() or
    // the kernel's own links give it.
    std::optional<DiskPlace> placeOf(std::string_view realPath) const;

private:
    // string_view look-ups of std::string keys, without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::vector<MountEntry> m_table;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> m_byMountPoint;  // index into m_table
};

}  // namespace tolm::engine
