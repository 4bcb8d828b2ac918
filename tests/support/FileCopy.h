#pragma once
// A copy of a file for the volume tests: reflinked, sharing the original's
// blocks where the file system can, or written out in full, sharing none.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "engine/common/Descriptor.h"

namespace tolm::test {

// Makes `copy` (which must not exist) from `original`; false when it could
// not, or not as asked (no reflink on that file system).
inline bool copyFile(const std::string& original, const std::string& copy, bool reflinked) {
    const engine::Descriptor from(open(original.c_str(), O_RDONLY | O_CLOEXEC));
    const engine::Descriptor to(open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!from.valid() || !to.valid()) return false;
    if (reflinked) return ioctl(to.get(), FICLONE, from.get()) == 0;
    // Read and written, so no file system gets the chance to share blocks.
    char block[1 << 16];
    for (;;) {
        const ssize_t got = read(from.get(), block, sizeof block);
        if (got == 0) return true;
        if (got < 0 || write(to.get(), block, static_cast<size_t>(got)) != got) return false;
    }
}

}  // namespace tolm::test
