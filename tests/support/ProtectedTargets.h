#pragma once
// A home of its own below a scratch folder (which stands for the folders
// above home), and the paths in it that no removal may touch, each with the
// words its refusal must contain: the disk, the home folder and a folder that
// holds it, a scan root, the Trash under three spellings, and a folder whose
// parent became a link to somewhere else after it was listed. Each target
// carries the identity it was listed with.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/removal/ListedItem.h"
#include "engine/removal/SafeRemoval.h"
#include "support/EnvOverride.h"
#include "support/ReclaimFixtures.h"

namespace tolm::test {

// A home folder of its own below a scratch folder, with HOME and
// XDG_DATA_HOME pointing into it.
struct ScratchHome {
    Scratch above;
    std::string home = above / "home";
    EnvOverride homeVariable{"HOME", home};
    EnvOverride dataVariable{"XDG_DATA_HOME", home + "/.local/share"};
    ScratchHome() { makeFolders(home + "/.local/share"); }
};

// Every path below folder, sorted.
inline std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    if (!exists(folder)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ProtectedTargets {
    struct Target {
        std::string path;
        const char* reason;
        engine::ItemIdentity identity{};  // as listed, before anything changed

        engine::ListedItem listed() const { return {path, identity}; }
    };

    ScratchHome fixture;
    engine::RemovalRules rules;
    std::vector<Target> targets;

    ProtectedTargets() {
        const std::string& home = fixture.home;
        writeFile(home + "/keep.txt", "mine");
        writeFile(home + "/root/project/node_modules/pkg/index.js", "js");
        writeFile(home + "/.local/share/Trash/files/__pycache__/x.pyc", "pyc");
        writeFile(fixture.above / "elsewhere/node_modules/other.js", "not yours");
        makeFolders(home + "/p2/node_modules");
        // The Trash under a second spelling: a link to the data folder.
        symlink((home + "/.local/share").c_str(), (home + "/share-link").c_str());
        rules.home = home;
        rules.scanRoots = {home + "/root"};
        rules.trashFolders = {home + "/.local/share/Trash"};
        targets = {
            {"/", "The whole disk"},
            {home, "The home folder"},
            {fixture.above.path(), "holds the home folder"},
            {home + "/root", "survey starts from"},
            {home + "/.local/share/Trash/files/__pycache__", "in the Trash already"},
            {home + "/share-link/Trash/files/__pycache__", "in the Trash already"},
            {home + "//.local/share/./Trash/files/__pycache__", "in the Trash already"},
            {home + "/p2/node_modules", "symbolic link"},
        };
        for (Target& target : targets) target.identity = engine::identityAt(target.path);
        // The parent of the last target became a link after it was listed.
        std::filesystem::remove_all(home + "/p2");
        symlink((fixture.above / "elsewhere").c_str(), (home + "/p2").c_str());
    }

    // Everything below the scratch folder, to compare before and after.
    std::vector<std::string> everything() const { return listing(fixture.above.path()); }
};

}  // namespace tolm::test
