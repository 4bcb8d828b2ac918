/*
 * Builds a chain of 200-character folder names below a base folder, each made and opened relative
 * to the one above it, until the full path passes 4200 characters, then removes the chain deepest
 * first by walking descriptors again.
 */
#include "support/OverLongChain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace tolm::test {

namespace {

const std::string kName(200, 'L');

}  // namespace

OverLongChain::OverLongChain(const std::string& base) : m_base(base) {
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t length = base.size();
    // Each level adds a slash and 200 characters: a 30-character base stops after 21 levels, at
    // 4251.
    while (length <= 4200) {
        EXPECT_EQ(::mkdirat(fd, kName.c_str(), 0755), 0) << std::strerror(errno);
        const int next = ::openat(fd, kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        length += 1 + kName.size();
        ++m_depth;
    }
    ::close(fd);
}

OverLongChain::~OverLongChain() {
    // Through descriptors: the deepest paths are too long to name.
    for (int level = m_depth; level > 0; --level) {
        // Each pass starts again from the base and descends level-1 names, so the deepest folder
        // left is removed through its parent's descriptor.
        int fd = ::open(m_base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 1; i < level; ++i) {
            const int next = ::openat(fd, kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        ::unlinkat(fd, kName.c_str(), AT_REMOVEDIR);
        ::close(fd);
    }
}

}  // namespace tolm::test
