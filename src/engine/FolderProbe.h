#pragma once
// Test hook for the walks that a quit stops between folders: measuring an
// item (ItemSize.h), measuring what emptying the Trash frees
// (FreedWhenEmptied.h), removing for good (PermanentRemover.h) and the
// survey's walker (ParallelWalker.h). Each reports every folder it enters,
// with the flag that stops it, after it last checked that flag and before it
// reads the folder. A test holds the walk there, quits, and sees that the
// walk went no further: on a tree of a few folders, where a test that only
// times the quit would need a tree large enough to outlast it.
//
// Thread: any. Set it while no walk runs. Unset, as in the application, a
// folder costs one atomic load and no call.

#include <atomic>
#include <string_view>

#include "engine/CancelFlag.h"

namespace tolm::engine {

// folder: the folder's path, or its name where the walk keeps no path (the
// permanent remover, the Trash's measure). stop may be null.
using FolderProbe = void (*)(std::string_view folder, const CancelFlag* stop);

namespace detail {
inline std::atomic<FolderProbe> folderProbe{nullptr};
}  // namespace detail

// nullptr: none.
inline void setFolderProbe(FolderProbe probe) { detail::folderProbe.store(probe, std::memory_order_release); }

inline void probeFolder(std::string_view folder, const CancelFlag* stop) {
    if (const FolderProbe probe = detail::folderProbe.load(std::memory_order_acquire)) probe(folder, stop);
}

}  // namespace tolm::engine
