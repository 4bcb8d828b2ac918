#pragma once
// Writes the whole of a short text to an open file, through partial writes
// and interrupted calls.
//
// Thread: any; no state. Failure: false, errno set by the write that failed.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace tolm::engine {

inline bool writeAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tolm::engine
