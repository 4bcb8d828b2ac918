/*
 * Reads the /proc/self/fd link of a descriptor into a PATH_MAX buffer; a result that fills the
 * buffer is taken as cut short and, like a target that is not absolute, gives an empty string.
 */
#include "engine/common/DescriptorPath.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

namespace tolm::engine {

std::string pathOfDescriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link, path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size() || path[0] != '/') return {};
    path.resize(static_cast<size_t>(length));
    return path;
}

}  // namespace tolm::engine
