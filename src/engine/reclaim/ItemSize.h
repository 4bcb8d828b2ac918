#pragma once
// The space a file or folder takes on disk right now, for the Trash service,
// application footprints and browser traces.

#include <cstdint>
#include <string>

#include "engine/common/CancelFlag.h"

namespace tolm::engine {

// Allocated bytes of the item at path: for a file (or a symbolic link, which
// is measured as itself and never followed) its own blocks; for a folder the
// sum over everything below it that is not hidden (hidden entries are not
// counted and hidden folders not entered), folders adding nothing of their
// own and links never followed. A hard-linked file counts once per link.
// Blocking; any thread. Every failure counts as 0 bytes: a missing path is
// 0, an unreadable sub-folder is passed over. Once stop is raised (a quit),
// the walk ends before its next folder and the figure is short.
std::int64_t sizeOfItem(const std::string& path, const CancelFlag* stop = nullptr);

}  // namespace tolm::engine
