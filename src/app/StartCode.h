#pragma once

namespace tolm::app {

// The first run of any code traps into the kernel once for each 64 KiB of
// it that is not yet mapped, even when the library is in the page cache:
// Qt's start and the window's first frame take some 150 such faults in Qt,
// the text libraries and Tolm itself. This maps those objects' read-only
// segments (code and constants) in a few calls instead. It reads nothing
// from them itself; a library not in the page cache is read from disk, as
// its first run would have read much of it.
void mapStartCode();

}  // namespace tolm::app
