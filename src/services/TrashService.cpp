#include "services/TrashService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Descriptor.h"
#include "engine/DirectoryReader.h"
#include "engine/FreedWhenEmptied.h"
#include "engine/PermanentRemover.h"
#include "engine/SafeRemoval.h"
#include "engine/Trash.h"

namespace tolm::services {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

using engine::Descriptor;

enum class Opened { folder, missing, unreadable };

// Opens trash/files without following a link at files/ itself: a link there
// would make "everything in the Trash" mean a folder somewhere else. The
// Trash folder's own path is the location the environment names and is
// followed like any configured location.
Opened openFiles(const std::string& trash, Descriptor& files) {
    Descriptor trashFolder(::open(trash.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trashFolder.valid()) return errno == ENOENT ? Opened::missing : Opened::unreadable;
    int fd = ::openat(trashFolder.get(), "files", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Opened::missing : Opened::unreadable;
    files.reset(fd);
    return Opened::folder;
}

bool exists(int dirfd, const std::string& name) {
    struct stat st;
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace

TrashMeasure measureTrashFolder(const std::string& trash, const engine::CancelFlag* stop) {
    Descriptor files;
    switch (openFiles(trash, files)) {
        case Opened::missing: return TrashMeasure{};
        case Opened::unreadable: return TrashMeasure{0, true};
        case Opened::folder: break;
    }
    // Folders add nothing of their own, as in the survey's figure for the
    // same folder.
    engine::FreedWalkOptions options;
    options.countFolders = false;
    options.cancel = stop;
    const std::optional<engine::FreedFigure> figure = engine::freedWhenEmptiedInside(files.get(), options);
    if (!figure) return TrashMeasure{0, true};
    return TrashMeasure{figure->bytes, false, figure->complete};
}

TrashEmptying emptyTrashFolder(const std::string& trash, const TrashEntryRemover& remove,
                               const engine::CancelFlag* stop) {
    TrashEmptying outcome;
    Descriptor files;
    switch (openFiles(trash, files)) {
        case Opened::missing: return outcome;
        case Opened::unreadable: outcome.failed = true; return outcome;
        case Opened::folder: break;
    }
    engine::DirectoryReader reader;
    if (!reader.readOpen(files.get())) {
        outcome.failed = true;
        return outcome;
    }
    std::vector<std::string> names;
    for (const auto& entry : reader.entries()) names.emplace_back(entry.name);

    Descriptor info(::open((trash + "/info").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::string filesPath = trash + "/files/";
    for (const auto& name : names) {
        // Once stopped, no entry is begun: what is left stays, as an entry
        // that cannot be removed does, with its description.
        const bool gone = !(stop && stop->isRaised()) && remove(files.get(), name, filesPath + name);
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
            if (!exists(files.get(), name)) ::unlinkat(info.get(), infoName.c_str(), 0);
        }
    }
    return outcome;
}

TrashEmptying emptyTrashFolder(const std::string& trash, const std::vector<std::string>& scanRoots,
                               const engine::CancelFlag* stop) {
    // Each entry is removed relative to the files/ folder opened above, so
    // files/ swapped for a link meanwhile changes nothing; the remover unlinks
    // a symbolic link as a link, never enters a folder on another device and
    // leaves the home folder whole even when a folder holding it was trashed.
    engine::RemovalRules rules;
    rules.scanRoots = scanRoots;
    engine::RemovalOptions options;
    options.keep = engine::keptFolders(rules);
    // An entry cut short stays in place, half emptied, with its .trashinfo.
    options.cancel = stop;
    return emptyTrashFolder(
        trash,
        [&options](int filesFd, const std::string& name, const std::string& shownPath) {
            return engine::removeEntryAt(filesFd, name, shownPath, options).removed;
        },
        stop);
}

TrashMeasure measureTrash(const engine::CancelFlag* stop) {
    return measureTrashFolder(engine::homeTrashFolder(), stop);
}

TrashEmptying emptyTrashFolder(const std::vector<std::string>& scanRoots, const engine::CancelFlag* stop) {
    return emptyTrashFolder(engine::homeTrashFolder(), scanRoots, stop);
}

}  // namespace tolm::services
