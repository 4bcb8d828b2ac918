/*
 * Lists the trash folders a move to the Trash could use. The home trash comes first, then for each
 * scan root on a volume other than the home trash's or home folder's, that volume's own and shared
 * per-user trash. Each folder that exists has its identity recorded once in m_identities, which
 * isTrash() searches.
 */
#include "engine/removal/TrashFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/common/Descriptor.h"
#include "engine/common/DescriptorPath.h"
#include "engine/common/PathText.h"
#include "engine/removal/Trash.h"

namespace tolm::engine {

TrashFolders TrashFolders::find(const std::vector<std::string>& scanRoots) {
    TrashFolders found;
    struct stat st;
    Folder home{homeTrashFolder(), {}, true};
    // If the home trash is missing or not a folder, it is still listed, but its unset identity
    // (inode 0) is never recorded.
    if (::stat(home.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) home.identity = identityOf(st);
    if (home.identity.inode != 0) found.m_identities.push_back(home.identity);
    found.m_folders.push_back(home);

    std::vector<dev_t> homeVolumes;
    if (home.identity.inode != 0) homeVolumes.push_back(home.identity.device);
    // Roots on either device are skipped below, since their trash is the home trash.
    if (::stat(homeFolder().c_str(), &st) == 0) homeVolumes.push_back(st.st_dev);
    const uid_t uid = ::getuid();
    const std::string uidText = std::to_string(uid);
    // A volume's trash as a move to the Trash would take it: a real folder of
    // this user's, never a link someone planted on a shared drive.
    auto add = [&found, uid](int parentFd, const std::string& name, std::string path) {
        struct stat trash;
        // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link, even to a real folder, is
        // refused.
        if (::fstatat(parentFd, name.c_str(), &trash, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(trash.st_mode) ||
            trash.st_uid != uid)
            return;
        const FileID id = identityOf(trash);
        // Two roots on one volume reach the same top folder; the second add returns here, so each
        // trash is listed once.
        if (std::find(found.m_identities.begin(), found.m_identities.end(), id) != found.m_identities.end()) return;
        found.m_identities.push_back(id);
        found.m_folders.push_back({std::move(path), id, false});
    };
    for (const std::string& root : scanRoots) {
        const Descriptor folder(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid() || ::fstat(folder.get(), &st) != 0) continue;
        if (std::find(homeVolumes.begin(), homeVolumes.end(), st.st_dev) != homeVolumes.end()) continue;
        const Descriptor top = volumeTopFolder(folder.get(), st.st_dev);
        const std::string topPath = top.valid() ? pathOfDescriptor(top.get()) : std::string();
        // A root whose top folder cannot be opened or named is skipped.
        if (topPath.empty()) continue;
        // For the top folder "/", base stays empty, so uid 1000 gives "/.Trash-1000" rather than
        // "//.Trash-1000".
        const std::string base = topPath == "/" ? std::string() : topPath;
        add(top.get(), ".Trash-" + uidText, base + "/.Trash-" + uidText);
        // A shared .Trash is used only with its sticky bit, which keeps one
        // user from removing another's folder in it.
        struct stat shared;
        if (::fstatat(top.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(shared.st_mode) ||
            !(shared.st_mode & S_ISVTX))
            continue;
        // O_NOFOLLOW refuses a link at .Trash, so the uid folder is looked up inside the folder
        // just checked.
        const Descriptor sharedFolder(::openat(top.get(), ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sharedFolder.valid()) add(sharedFolder.get(), uidText, base + "/.Trash/" + uidText);
    }
    return found;
}

}  // namespace tolm::engine
