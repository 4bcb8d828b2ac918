#include "support/TestMount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tolm::test {

TestMount TestMount::bind(const std::string& source, const std::string& target) {
    return TestMount(target, source.c_str(), nullptr, MS_BIND, nullptr);
}

TestMount TestMount::tmpfs(const std::string& target) { return TestMount(target, "tolm-test", "tmpfs", 0, "size=4m"); }

TestMount::TestMount(std::string target, const char* source, const char* type, unsigned long flags, const char* options)
    : m_target(std::move(target)) {
    if (::geteuid() != 0) {
        m_reason = "mounting needs root";
        return;
    }
    if (::mount(source, m_target.c_str(), type, flags, options) != 0) {
        m_reason = std::string("mount() refused: ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
}

TestMount::TestMount(TestMount&& other) noexcept
    : m_target(std::move(other.m_target)),
      m_mounted(std::exchange(other.m_mounted, false)),
      m_reason(std::move(other.m_reason)) {}

TestMount::~TestMount() {
    if (m_mounted) ::umount2(m_target.c_str(), MNT_DETACH);
}

}  // namespace tolm::test
