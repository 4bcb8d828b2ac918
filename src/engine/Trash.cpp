/*
 * Moves one item into a trash without ever crossing volumes. chooseTrash picks the home trash when
 * the item shares its device, and refuses when the item is on the home folder's volume but the
 * home trash is elsewhere or unusable. Otherwise it uses a per-user .Trash-uid folder at the top
 * of the item's volume. moveToTrash then reserves a free name by creating its .trashinfo
 * exclusively, writes the original path and deletion time into it, and renames the item into
 * files/ under the same name. If that rename finds the name taken, it drops the info file and
 * tries the next numbered name.
 */
#include "engine/Trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/PathText.h"
#include "engine/PermanentRemover.h"
#include "engine/RemovalGuard.h"
#include "engine/XdgBaseDirs.h"

namespace tolm::engine {
namespace {

// The longest single name a folder entry may have; the info file adds the 10-byte ".trashinfo", so
// trashed names are held to 245 bytes.
constexpr size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";

// An existing entry counts as success even if it is not a folder; prepareVolumeTrash checks that
// case with lstat.
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// Creates every missing folder of path (mode 0700), like mkdir -p.
bool makeFolders(const std::string& path) {
    // Each prefix ending just before a '/' is made, then the whole path; starting at 1 skips the
    // empty prefix of an absolute path, so "/a/b" makes "/a" then "/a/b".
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            if (!makeFolder(path.substr(0, at))) return false;
        }
    }
    return true;
}

struct TrashPlace {
    std::string folder;    // the trash folder holding files/ and info/
    std::string pathBase;  // Path= is relative to this prefix; empty: absolute
};

// The top folder of the item's volume: the highest ancestor still on its device.
std::string topFolderOf(const std::string& path, dev_t device) {
    // Climbs while each ancestor is still on `device`; the first failed stat or change of device
    // stops it. For /mnt/usb/x/y with /mnt/usb mounted, the climb stops at /mnt and the result is
    // /mnt/usb.
    std::string top = parentFolder(path);
    std::string candidate = top;
    while (candidate != "/") {
        candidate = parentFolder(candidate);
        struct stat st;
        if (stat(candidate.c_str(), &st) != 0 || st.st_dev != device) break;
        top = candidate;
    }
    return top;
}

// $topdir/.Trash-$uid: a real folder of ours, never a link someone planted.
bool prepareVolumeTrash(const std::string& folder) {
    if (!makeFolder(folder)) return false;
    struct stat st;
    // lstat rather than stat, so a symbolic link left in the folder's place shows as not a folder;
    // the owner check refuses a folder made by another user.
    if (lstat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        // Neither refusal leaves an errno of its own, so EPERM is set for the caller's message.
        errno = EPERM;
        return false;
    }
    return makeFolder(folder + "/files") && makeFolder(folder + "/info");
}

bool chooseTrash(const std::string& path, dev_t device, TrashPlace& place) {
    const std::string home = homeTrashFolder();
    // EXDEV stands when the home trash was made but lies on another device, since rename cannot
    // move an item across volumes.
    int homeError = EXDEV;
    if (makeFolders(home + "/files") && makeFolders(home + "/info")) {
        struct stat st;
        if (stat(home.c_str(), &st) == 0 && st.st_dev == device) {
            place.folder = home;
            return true;
        }
    } else {
        homeError = errno;
    }
    // An item on the home folder's own volume belongs in the home trash; when
    // that trash cannot be used the move fails rather than spilling into a
    // trash at the top of the volume (for root, the real /.Trash-0).
    const std::string homePath = homeFolder();
    struct stat homeStat;
    if (!homePath.empty() && stat(homePath.c_str(), &homeStat) == 0 && homeStat.st_dev == device) {
        errno = homeError;
        return false;
    }
    const std::string top = topFolderOf(path, device);
    // For the root volume this gives "/.Trash-uid", not "//.Trash-uid".
    const std::string folder = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(getuid());
    if (!prepareVolumeTrash(folder)) {
        // Guards against a failure that left errno at zero, so failure() still has a cause to
        // report.
        if (errno == 0) errno = EXDEV;
        return false;
    }
    place.folder = folder;
    // pathBase ends with '/', so cutting its length from the item's path leaves the path relative
    // to the volume top.
    place.pathBase = top == "/" ? std::string("/") : top + "/";
    return true;
}

// "NAME", then "NAME.2", "NAME.3", ...; for "a.txt" the number goes before
// the extension. The stem is shortened so the .trashinfo name still fits.
std::string candidateName(const std::string& name, int attempt) {
    std::string stem = name;
    std::string extension;
    const size_t dot = name.rfind('.');
    // dot > 0 keeps a hidden name such as ".profile" whole, and dot + 1 < size keeps a name ending
    // in '.' whole.
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::string number = attempt <= 1 ? std::string() : "." + std::to_string(attempt);
    // room is 245. For a 250-byte stem plus ".txt" at attempt 2, fixed is 6 (".2" plus ".txt"), so
    // the stem is cut to 239 and the name is 239 + 2 + 4 = 245 bytes.
    const size_t room = kNameMax - kInfoSuffix.size();
    const size_t fixed = number.size() + extension.size();
    if (stem.size() + fixed > room) {
        // When the number and extension alone fill the room, the extension is dropped and the full
        // name is cut to leave space for the number only.
        if (fixed >= room) {
            stem = name.substr(0, room - number.size());
            extension.clear();
        } else {
            stem.resize(room - fixed);
        }
    }
    return stem + number + extension;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    // Local time with no zone, to the second.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may store fewer bytes than asked for, so the loop carries on from `done`; an
        // interrupted call is retried.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Moves without ever replacing an existing entry. Falls back to a checked
// plain rename on file systems that lack RENAME_NOREPLACE; the reserved
// .trashinfo already keeps other well-behaved trashers off the name.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS mean the flag or the call is not supported; any other error is final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st;
    // lstat, so even a dangling symbolic link at the target counts as present.
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

TrashOutcome failure(const std::string& path, int error) {
    TrashOutcome outcome;
    outcome.error = error;
    outcome.description = "Couldn't move " + path + " to the Trash: " + systemErrorText(error);
    return outcome;
}

}  // namespace

std::string homeTrashFolder() { return xdgBaseDirs().dataHome + "/Trash"; }

// Each byte outside letters, digits, "-_.~" and '/' becomes %XX in upper-case hex, so a space
// gives "%20" and each byte of a multi-byte UTF-8 character is encoded on its own.
std::string percentEncodePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

TrashOutcome moveToTrash(const std::string& givenPath, const std::vector<std::string>& keptFolders) {
    // The refusal is checked on the path as given, before trailing slashes are trimmed.
    if (const int refusal = removalRefusal(givenPath, keptFolders)) return failure(givenPath, refusal);
    const std::string path = trimTrailingSlashes(givenPath);
    const std::string name(lastComponent(path));

    struct stat item;
    if (lstat(path.c_str(), &item) != 0) return failure(path, errno);

    TrashPlace place;
    if (!chooseTrash(path, item.st_dev, place)) return failure(path, errno);

    // The home trash keeps the absolute path; a volume trash records the path relative to the
    // volume top, so "/mnt/usb/x" becomes "x".
    std::string original = path;
    if (!place.pathBase.empty() && place.pathBase != "/")
        original = path.substr(place.pathBase.size());
    else if (place.pathBase == "/")
        original = path.substr(1);
    const std::string info =
        "[Trash Info]\nPath=" + percentEncodePath(original) + "\nDeletionDate=" + deletionDate() + "\n";

    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string trashName = candidateName(name, attempt);
        const std::string infoPath = place.folder + "/info/" + trashName + std::string(kInfoSuffix);
        // O_EXCL makes creating the info file the reservation of the name; EEXIST only means this
        // name is taken, so the next number is tried.
        const int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failure(path, errno);
        }
        const bool written = writeAll(fd, info);
        // errno is saved before close, which could overwrite the write's cause.
        const int writeError = errno;
        // A failed close with a successful write is reported as EIO.
        if (close(fd) != 0 || !written) {
            unlink(infoPath.c_str());
            return failure(path, written ? EIO : writeError);
        }
        const std::string target = place.folder + "/files/" + trashName;
        const int error = renameNoReplace(path, target);
        if (error == 0) {
            TrashOutcome outcome;
            outcome.trashed = true;
            outcome.trashedPath = target;
            outcome.infoPath = infoPath;
            return outcome;
        }
        // The info file is removed so no entry is left describing an item that never arrived.
        // EEXIST or ENOTEMPTY mean files/ already holds that name, so the loop goes on to the next
        // number.
        unlink(infoPath.c_str());
        if (error != EEXIST && error != ENOTEMPTY) return failure(path, error);
    }
    // After 9999 taken names, the move gives up with EEXIST.
    return failure(path, EEXIST);
}

}  // namespace tolm::engine
