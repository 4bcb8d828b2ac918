/*
 * Bind-mounts source onto target only when running as root, records in m_reason why no mount was
 * made, and the destructor detaches the mount only if it succeeded.
 */
#include "support/BindMount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tolm::test {

BindMount::BindMount(std::string source, std::string target) : m_target(std::move(target)) {
    if (::geteuid() != 0) {
        m_reason = "bind mounts need root";
        return;
    }
    if (::mount(source.c_str(), m_target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        m_reason = std::string("mount() refused a bind mount: ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
}

BindMount::~BindMount() {
    // MNT_DETACH unmounts lazily, so teardown does not fail while something still holds files
    // under the mount.
    if (m_mounted) ::umount2(m_target.c_str(), MNT_DETACH);
}

}  // namespace tolm::test
