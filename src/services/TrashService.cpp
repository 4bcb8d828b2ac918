#include "services/TrashService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/common/DirectoryReader.h"
#include "engine/removal/FreedWhenEmptied.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/removal/TrashFolders.h"

namespace tolm::services {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

using engine::Descriptor;

enum class Opened { folder, missing, unreadable };

// A Trash folder and its files/ folder, held open.
struct OpenTrash {
    Descriptor folder;
    Descriptor files;
};

// Opens the Trash and its files/ without following a link at files/ itself:
// a link there would make "everything in the Trash" mean a folder somewhere
// else. The home trash's own path is the location the environment names and
// is followed like any configured location; a volume's trash is never
// reached through a link at its own name, and must still be the folder found
// (a link planted on a shared drive must not lead the emptying elsewhere).
Opened openTrash(const engine::TrashFolders::Folder& trash, OpenTrash& open) {
    const int noFollow = trash.home ? 0 : O_NOFOLLOW;
    open.folder.reset(::open(trash.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
    if (!open.folder.valid()) return errno == ENOENT ? Opened::missing : Opened::unreadable;
    struct stat st;
    if (!trash.home && (::fstat(open.folder.get(), &st) != 0 || !(engine::identityOf(st) == trash.identity)))
        return Opened::unreadable;
    open.files.reset(::openat(open.folder.get(), "files", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!open.files.valid()) return errno == ENOENT ? Opened::missing : Opened::unreadable;
    return Opened::folder;
}

engine::TrashFolders::Folder homeSpelled(const std::string& trash) { return {trash, {}, true}; }

bool exists(int dirfd, const std::string& name) {
    struct stat st;
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

TrashMeasure measureOne(const engine::TrashFolders::Folder& trash, const engine::CancelFlag* stop) {
    OpenTrash open;
    switch (openTrash(trash, open)) {
        case Opened::missing: return TrashMeasure{};
        case Opened::unreadable: return TrashMeasure{0, true};
        case Opened::folder: break;
    }
    // Folders add nothing of their own, as in the survey's figure for the
    // same folder.
    engine::FreedWalkOptions options;
    options.countFolders = false;
    options.cancel = stop;
    const std::optional<engine::FreedFigure> figure = engine::freedWhenEmptiedInside(open.files.get(), options);
    if (!figure) return TrashMeasure{0, true};
    return TrashMeasure{figure->bytes, false, figure->complete};
}

TrashEmptying emptyOne(const engine::TrashFolders::Folder& trash, const TrashEntryRemover& remove,
                       const engine::CancelFlag* stop) {
    TrashEmptying outcome;
    OpenTrash open;
    switch (openTrash(trash, open)) {
        case Opened::missing: return outcome;
        case Opened::unreadable: outcome.failed = true; return outcome;
        case Opened::folder: break;
    }
    engine::DirectoryReader reader;
    if (!reader.readOpen(open.files.get())) {
        outcome.failed = true;
        return outcome;
    }
    std::vector<std::string> names;
    for (const auto& entry : reader.entries()) names.emplace_back(entry.name);

    Descriptor info(::openat(open.folder.get(), "info", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::string filesPath = trash.path + "/files/";
    for (const auto& name : names) {
        // Once stopped, no entry is begun: what is left stays, as an entry
        // that cannot be removed does, with its description.
        const bool gone = !(stop && stop->isRaised()) && remove(open.files.get(), name, filesPath + name);
        if (stop && stop->isRaised()) outcome.stopped = true;
        if (!gone) {
            ++outcome.stayed;
            continue;
        }
        ++outcome.removed;
        if (info.valid()) ::unlinkat(info.get(), (name + std::string(kInfoSuffix)).c_str(), 0);
    }

    // Descriptions whose entry is gone (removed above, or by another tool
    // earlier) describe nothing; those of entries that stayed are kept.
    // Stopped, this look waits for a later emptying.
    if (!outcome.stopped && info.valid() && reader.readOpen(info.get())) {
        std::vector<std::string> infoNames;
        for (const auto& entry : reader.entries()) {
            if (entry.isDirectory() || entry.name.size() <= kInfoSuffix.size()) continue;
            if (entry.name.substr(entry.name.size() - kInfoSuffix.size()) != kInfoSuffix) continue;
            infoNames.emplace_back(entry.name);
        }
        for (const auto& infoName : infoNames) {
            const std::string name = infoName.substr(0, infoName.size() - kInfoSuffix.size());
            if (!exists(open.files.get(), name)) ::unlinkat(info.get(), infoName.c_str(), 0);
        }
    }
    return outcome;
}

// Each entry is removed relative to the files/ folder opened above, so
// files/ swapped for a link meanwhile changes nothing; the remover unlinks a
// symbolic link as a link, never enters a folder on another device and
// leaves the home folder whole even when a folder holding it was trashed.
TrashEntryRemover permanentRemover(const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop) {
    engine::RemovalRules rules;
    rules.scanRoots = scanRoots;
    engine::RemovalOptions options;
    options.keep = engine::keptFolders(rules);
    // An entry cut short stays in place, half emptied, with its .trashinfo.
    options.cancel = stop;
    return [options](int filesFd, const std::string& name, const std::string& shownPath) {
        return engine::removeEntryAt(filesFd, name, shownPath, options).removed;
    };
}

}  // namespace

TrashMeasure measureTrashFolder(const std::string& trash, const engine::CancelFlag* stop) {
    return measureOne(homeSpelled(trash), stop);
}

TrashEmptying emptyTrashFolder(const std::string& trash, const TrashEntryRemover& remove,
                               const engine::CancelFlag* stop) {
    return emptyOne(homeSpelled(trash), remove, stop);
}

TrashEmptying emptyTrashFolder(const std::string& trash, const std::vector<std::string>& scanRoots,
                               const engine::CancelFlag* stop) {
    return emptyOne(homeSpelled(trash), permanentRemover(scanRoots, stop), stop);
}

TrashMeasure measureTrash(const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop) {
    TrashMeasure total;
    int read = 0;
    int unreadable = 0;
    const engine::TrashFolders folders = engine::TrashFolders::find(scanRoots);
    for (const engine::TrashFolders::Folder& trash : folders.folders()) {
        const TrashMeasure one = measureOne(trash, stop);
        if (one.failed) {
            ++unreadable;
            continue;
        }
        ++read;
        total.bytes += one.bytes;
        total.complete = total.complete && one.complete;
    }
    // One that cannot be listed leaves the figure short; none that can, and
    // the Trash cannot be read.
    if (unreadable > 0 && read == 0) return TrashMeasure{0, true};
    if (unreadable > 0) total.complete = false;
    return total;
}

TrashEmptying emptyTrashFolder(const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop) {
    const TrashEntryRemover remove = permanentRemover(scanRoots, stop);
    TrashEmptying total;
    int unreadable = 0;
    const engine::TrashFolders folders = engine::TrashFolders::find(scanRoots);
    for (const engine::TrashFolders::Folder& trash : folders.folders()) {
        const TrashEmptying one = emptyOne(trash, remove, stop);
        if (one.failed) {
            ++unreadable;
            continue;
        }
        total.removed += one.removed;
        total.stayed += one.stayed;
        total.stopped = total.stopped || one.stopped;
    }
    // One that cannot be listed stays whole: beside what the others removed
    // or kept, it is one entry that stayed; alone, the emptying failed.
    if (unreadable > 0 && total.removed == 0 && total.stayed == 0) {
        total.failed = true;
    } else {
        total.stayed += unreadable;
    }
    return total;
}

}  // namespace tolm::services
