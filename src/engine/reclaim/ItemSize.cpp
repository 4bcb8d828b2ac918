/*
 * Measures the allocated bytes of a path: a non-folder is read once without following links, and a
 * folder is walked with a DirectoryReader and an explicit stack of folder paths. Files and links
 * add their allocated size, sub-folders are pushed to be read later, and a raised stop flag ends
 * the walk with the sum so far.
 */
#include "engine/reclaim/ItemSize.h"

#include <fcntl.h>

#include <vector>

#include "engine/common/DirectoryReader.h"
#include "engine/common/TestHooks.h"

namespace tolm::engine {

std::int64_t sizeOfItem(const std::string& path, const CancelFlag* stop) {
    EntryAttributes item;
    // A failure to read the entry, a missing path for instance, gives 0.
    if (readEntryAttributes(AT_FDCWD, path.c_str(), item, /*followSymlink=*/false) != 0) return 0;
    if (!item.isDirectory()) return static_cast<std::int64_t>(item.allocSize);

    // Explicit stack: folders can nest deeper than a thread's stack allows.
    DirectoryReader reader;
    std::vector<std::string> pending{path};
    std::int64_t total = 0;
    // Stop is checked before each folder, not between entries.
    while (!pending.empty() && !(stop && stop->isRaised())) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        hookEnteringFolder(folder, stop);
        // An unreadable folder is skipped and the walk goes on.
        if (!reader.read(folder)) continue;
        for (const DirEntryView& entry : reader.entries()) {
            // Hidden entries, and empty names, are neither counted nor entered.
            if (entry.name.empty() || entry.name.front() == '.') continue;
            if (entry.isDirectory()) {
                std::string child = folder;
                // Keeps "/" from becoming "//x".
                if (child.back() != '/') child += '/';
                child += entry.name;
                pending.push_back(std::move(child));
            } else {
                // A folder entry adds nothing of its own, only what lies below it.
                total += static_cast<std::int64_t>(entry.allocSize);
            }
        }
    }
    return total;
}

}  // namespace tolm::engine
