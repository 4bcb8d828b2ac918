#pragma once
// Whether a removal's freed figure is only an upper bound. Where a file
// system lets files share blocks (a copy made with cp --reflink, a clone, a
// snapshot), or stands on one that Tolm cannot see (an overlay's lower
// layer, a network share, a FUSE file system), the blocks a file counts may
// still be held by another after it goes: removing it gives back up to its
// blocks, maybe nothing. What each file really shares is not read (one more
// call per file); the file system's kind says whether it can share.
//
// Thread: any; no state.

#include <cstdint>

namespace tolm::engine {

// Whether a file system of this statfs f_type can let files share blocks.
bool fileSystemMayShareBlocks(std::uint32_t type);

// The same for the volume of an open descriptor (O_PATH too); true when the
// kernel cannot say which file system it is.
bool volumeMayShareBlocks(int fd);

}  // namespace tolm::engine
