#include "engine/removal/Trash.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/common/Descriptor.h"
#include "engine/common/DescriptorPath.h"
#include "engine/common/ItemIdentity.h"
#include "engine/common/PathText.h"
#include "engine/common/TestHooks.h"
#include "engine/common/WriteAll.h"
#include "engine/common/XdgBaseDirs.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/RenameNoReplace.h"
#include "engine/removal/ResolvedItem.h"

namespace tolm::engine {
namespace {

constexpr size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// Creates every missing folder of path (mode 0700), like mkdir -p.
bool makeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            if (!makeFolder(path.substr(0, at))) return false;
        }
    }
    return true;
}

// Where an item goes: a trash's files/ and info/ folders, held open.
struct TrashPlace {
    Descriptor files;
    Descriptor info;
    std::string folder;    // the trash folder, for the outcome's paths
    std::string pathBase;  // Path= is relative to this folder; empty: absolute
    std::string realPath;  // the item's path as the kernel resolves it (volume trash only)
};

bool openTrashFolders(int trashFd, TrashPlace& place) {
    for (const char* part : {"files", "info"}) {
        if (::mkdirat(trashFd, part, 0700) != 0 && errno != EEXIST) return false;
    }
    place.files.reset(::openat(trashFd, "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    place.info.reset(::openat(trashFd, "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return place.files.valid() && place.info.valid();
}

}  // namespace

Descriptor volumeTopFolder(int folderFd, dev_t device) {
    Descriptor top(::openat(folderFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int depth = 0; top.valid() && depth < 4096 && !isMountRoot(top.get()); ++depth) {
        Descriptor up(::openat(top.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat here;
        struct stat above;
        if (!up.valid() || ::fstat(up.get(), &above) != 0 || ::fstat(top.get(), &here) != 0) break;
        if (above.st_dev != device || (above.st_ino == here.st_ino && above.st_dev == here.st_dev)) break;
        top = std::move(up);
    }
    return top;
}

namespace {

// Why a volume's trash folder was refused; empty when none was.
struct TrashRefusal {
    int error = 0;
    std::string reason;
};

// $topdir/.Trash-$uid: a real folder of ours, never a link someone planted.
bool openVolumeTrash(int topFd, const std::string& shownTrash, TrashPlace& place, TrashRefusal& refusal) {
    const std::string name = ".Trash-" + std::to_string(getuid());
    if (::mkdirat(topFd, name.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::fstatat(topFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        refusal = {EPERM, "the trash folder " + shownTrash + " is a symbolic link."};
        return false;
    }
    Descriptor trash(::openat(topFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!trash.valid() || ::fstat(trash.get(), &st) != 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            refusal = {EPERM, "the trash folder " + shownTrash + " is not a folder."};
        return false;
    }
    if (st.st_uid != getuid()) {
        refusal = {EPERM, "the trash folder " + shownTrash + " belongs to someone else."};
        return false;
    }
    return openTrashFolders(trash.get(), place);
}

// The home trash when it lies on the item's volume; else, unless the home
// folder itself lies there, the trash at the top of the item's own volume,
// found from the opened parent, so a link on the way there plays no part.
bool chooseTrash(const ResolvedItem& item, TrashPlace& place, TrashRefusal& refusal) {
    const dev_t device = item.item.st_dev;
    const std::string home = homeTrashFolder();
    int homeError = EXDEV;
    if (makeFolders(home)) {
        Descriptor trash(::open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        if (trash.valid() && ::fstat(trash.get(), &st) == 0 && st.st_dev == device) {
            if (!openTrashFolders(trash.get(), place)) return false;
            place.folder = home;
            return true;
        }
        if (!trash.valid()) homeError = errno;
    } else {
        homeError = errno;
    }
    // An item on the home folder's own volume belongs in the home trash; when
    // that trash cannot be used the move fails rather than spilling into a
    // trash at the top of the volume (for root, the real /.Trash-0).
    const std::string homePath = homeFolder();
    struct stat homeStat;
    if (!homePath.empty() && ::stat(homePath.c_str(), &homeStat) == 0 && homeStat.st_dev == device) {
        errno = homeError;
        return false;
    }
    const Descriptor top = volumeTopFolder(item.parent.get(), device);
    const std::string topPath = top.valid() ? pathOfDescriptor(top.get()) : std::string();
    const std::string parentPath = pathOfDescriptor(item.parent.get());
    if (topPath.empty() || parentPath.empty() || !isAtOrInside(parentPath, topPath)) {
        errno = EXDEV;
        return false;
    }
    place.folder = (topPath == "/" ? std::string() : topPath) + "/.Trash-" + std::to_string(getuid());
    if (!openVolumeTrash(top.get(), place.folder, place, refusal)) return false;
    // Path= names the item where it really lies, relative to the top folder.
    place.pathBase = topPath;
    place.realPath = (parentPath == "/" ? std::string() : parentPath) + "/" + item.name;
    return true;
}

// "NAME", then "NAME.2", "NAME.3", ...; for "a.txt" the number goes before
// the extension. The stem is shortened so the .trashinfo name still fits.
std::string candidateName(const std::string& name, int attempt) {
    std::string stem = name;
    std::string extension;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::string number = attempt <= 1 ? std::string() : "." + std::to_string(attempt);
    const size_t room = kNameMax - kInfoSuffix.size();
    const size_t fixed = number.size() + extension.size();
    if (stem.size() + fixed > room) {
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
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// What lies in files/ under the name the item took, right after the move:
// the resolved item (a rename keeps its birth time and generation, and moves
// its change time); nothing,
// when an emptying of the Trash took it at once; or another file, which took
// the item's name between the check and the move. The name is looked up
// once, and all else is read on what that found: read twice under the name,
// an item the emptying took between the two readings would pass for another
// file. Found but with no link left, the emptying took it right after.
enum class Arrival { resolved, gone, other };

Arrival arrivalOf(int filesFd, const std::string& trashName, const ResolvedItem& item) {
    const Descriptor entry(::openat(filesFd, trashName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.valid()) return errno == ENOENT ? Arrival::gone : Arrival::other;
    if (const TestHooks* hooks = testHooks(); hooks && hooks->foundInTrash) hooks->foundInTrash(filesFd, trashName);
    if (!item.identity.admitsChanged(identityOfEntry(entry.get()))) return Arrival::other;
    struct stat st;
    return ::fstat(entry.get(), &st) == 0 && st.st_nlink == 0 ? Arrival::gone : Arrival::resolved;
}

// Removes the description written for this move, unless what lies under its
// name now is another one (an emptying took ours, and a later move took the
// name).
void removeOwnDescription(int infoFd, const std::string& infoName, const struct stat& written) {
    struct stat st;
    if (::fstatat(infoFd, infoName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == written.st_dev &&
        st.st_ino == written.st_ino)
        ::unlinkat(infoFd, infoName.c_str(), 0);
}

TrashOutcome failure(const std::string& path, int error) {
    TrashOutcome outcome;
    outcome.error = error;
    outcome.description = "Couldn't move " + path + " to the Trash: " + systemErrorText(error);
    return outcome;
}

}  // namespace

std::string homeTrashFolder() { return xdgBaseDirs().dataHome + "/Trash"; }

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

TrashOutcome moveResolvedToTrash(const ResolvedItem& item) {
    TrashPlace place;
    TrashRefusal refusal;
    if (!chooseTrash(item, place, refusal)) {
        if (refusal.reason.empty()) return failure(item.path, errno);
        TrashOutcome outcome;
        outcome.error = refusal.error;
        outcome.description = "Couldn't move " + item.path + " to the Trash: " + refusal.reason;
        return outcome;
    }

    std::string original = item.path;
    if (!place.pathBase.empty()) {
        original = place.realPath.substr(place.pathBase == "/" ? 1 : place.pathBase.size() + 1);
    } else if (!item.linkAt.empty()) {
        // The listed path went through a link: restoring must find the
        // folder the item really came from.
        const std::string parentPath = pathOfDescriptor(item.parent.get());
        if (!parentPath.empty()) original = (parentPath == "/" ? std::string() : parentPath) + "/" + item.name;
    }
    const std::string info =
        "[Trash Info]\nPath=" + percentEncodePath(original) + "\nDeletionDate=" + deletionDate() + "\n";

    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string trashName = candidateName(item.name, attempt);
        const std::string infoName = trashName + std::string(kInfoSuffix);
        const int fd =
            ::openat(place.info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failure(item.path, errno);
        }
        const bool written = writeAll(fd, info);
        const int writeError = errno;
        struct stat description {};
        const bool described = ::fstat(fd, &description) == 0;
        if (::close(fd) != 0 || !written || !described) {
            ::unlinkat(place.info.get(), infoName.c_str(), 0);
            return failure(item.path, written ? EIO : writeError);
        }
        const int error = renameNoReplace(item.parent.get(), item.name, place.files.get(), trashName);
        if (const TestHooks* hooks = testHooks(); error == 0 && hooks && hooks->arrivedInTrash)
            hooks->arrivedInTrash(place.files.get(), trashName);
        const Arrival arrival = error == 0 ? arrivalOf(place.files.get(), trashName, item) : Arrival::other;
        if (error == 0 && arrival == Arrival::gone) {
            // The Trash was being emptied, and the emptying took the item
            // as soon as it arrived: it went, and nothing of it stays.
            removeOwnDescription(place.info.get(), infoName, description);
            TrashOutcome outcome;
            outcome.trashed = true;
            outcome.emptied = true;
            outcome.description = item.path + " was moved to the Trash while it was being emptied.";
            return outcome;
        }
        if (error == 0 && arrival == Arrival::other) {
            // Another file took the item's name between the check and the
            // move: it goes back where it was, and nothing was trashed.
            TrashOutcome outcome;
            outcome.changed = true;
            outcome.error = ESTALE;
            outcome.description = item.path + " was not moved to the Trash: it has changed since it was listed.";
            const int back = renameNoReplace(place.files.get(), trashName, item.parent.get(), item.name);
            if (back == 0 || back == ENOENT) {
                removeOwnDescription(place.info.get(), infoName, description);
            } else {
                outcome.description += " What took its place is in the Trash, ready to be put back.";
            }
            return outcome;
        }
        if (error == 0) {
            TrashOutcome outcome;
            outcome.trashed = true;
            outcome.trashedPath = place.folder + "/files/" + trashName;
            outcome.infoPath = place.folder + "/info/" + infoName;
            return outcome;
        }
        ::unlinkat(place.info.get(), infoName.c_str(), 0);
        if (error != EEXIST && error != ENOTEMPTY) return failure(item.path, error);
    }
    return failure(item.path, EEXIST);
}

}  // namespace tolm::engine
