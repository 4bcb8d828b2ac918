#include "support/TestMount.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

extern char** environ;

namespace tolm::test {
namespace {

constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;

// The first of the candidates that can be run; empty when none.
std::string programAt(std::initializer_list<const char*> candidates) {
    for (const char* candidate : candidates) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

// Runs program with its arguments quietly; true when it exited with 0.
bool runQuietly(const std::string& program, const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{program.c_str()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs mkfs.TYPE quietly on image with the given options before the image's
// name; true when it made the file system.
bool makeFileSystem(const std::string& type, std::initializer_list<const char*> options, const std::string& image) {
    const std::string sbin = "/usr/sbin/mkfs." + type, bin = "/sbin/mkfs." + type;
    const std::string program = programAt({sbin.c_str(), bin.c_str()});
    if (program.empty()) return false;
    std::vector<const char*> arguments(options);
    arguments.push_back(image.c_str());
    return runQuietly(program, arguments);
}

// Attaches image to a free loop device that lets go of it once nothing holds
// it open or mounted. The device stays open in `held` (-1 on failure, with
// errno set) until the caller has mounted it; its path is returned.
std::string attachLoop(const std::string& image, int& held) {
    held = -1;
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) return {};
    const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    std::string device;
    // Another process may take the free device first: ask again.
    for (int attempt = 0; file >= 0 && held < 0 && attempt < 20; ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) break;
        device = "/dev/loop" + std::to_string(number);
        const int loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0) break;
        loop_config config{};
        config.fd = static_cast<unsigned>(file);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(loop, LOOP_CONFIGURE, &config) == 0) {
            held = loop;
            break;
        }
        const int error = errno;
        ::close(loop);
        errno = error;
        if (error != EBUSY) break;
    }
    const int error = errno;
    if (file >= 0) ::close(file);
    ::close(control);
    errno = error;
    return held >= 0 ? device : std::string();
}

}  // namespace

TestMount TestMount::bind(const std::string& source, const std::string& target) {
    return TestMount(target, source.c_str(), nullptr, MS_BIND, nullptr);
}

TestMount TestMount::tmpfs(const std::string& target) { return TestMount(target, "tolm-test", "tmpfs", 0, "size=4m"); }

TestMount TestMount::ext4(const std::string& image, const std::string& target) {
    return inImage("ext4", {"-q", "-F", "-E", "nodiscard"}, 32 << 20, image, target);
}

TestMount TestMount::xfs(const std::string& image, const std::string& target) {
    // mkfs.xfs makes nothing smaller than 300 MiB; the image is sparse.
    return inImage("xfs", {"-q", "-f", "-K"}, 320 << 20, image, target);
}

TestMount TestMount::btrfs(const std::string& image, const std::string& target) {
    return inImage("btrfs", {"-q", "-f", "-K"}, 128 << 20, image, target);
}

TestMount TestMount::inImage(const std::string& type, std::initializer_list<const char*> options, long size,
                             const std::string& image, const std::string& target) {
    TestMount made(target);
    if (::geteuid() != 0) {
        made.m_reason = "mounting needs root";
        return made;
    }
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, size) == 0;
    if (fd >= 0) ::close(fd);
    if (!sized) {
        made.m_reason = "could not make the image file " + image;
        return made;
    }
    if (!makeFileSystem(type, options, image)) {
        made.m_reason = "mkfs." + type + " is missing or failed";
        return made;
    }
    // The loop device stays attached only while the volume is mounted.
    int held = -1;
    const std::string device = attachLoop(image, held);
    if (held < 0) {
        made.m_reason = std::string("no loop device: ") + std::strerror(errno);
        return made;
    }
    made.mount(device.c_str(), type.c_str(), 0, nullptr);
    ::close(held);
    return made;
}

TestMount TestMount::bindfs(const std::string& source, const std::string& target) {
    TestMount made(target);
    const std::string program = programAt({"/usr/bin/bindfs", "/bin/bindfs", "/usr/local/bin/bindfs"});
    if (::geteuid() != 0) {
        made.m_reason = "mounting needs root";
    } else if (program.empty()) {
        made.m_reason = "bindfs is missing";
    } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        made.m_reason = "/dev/fuse is missing";
    } else if (!runQuietly(program, {source.c_str(), target.c_str()})) {
        made.m_reason = "bindfs failed";
    } else {
        // bindfs returns once its mount is in place, and serves it from the
        // background until it is detached.
        struct statfs volume {};
        made.m_mounted = ::statfs(target.c_str(), &volume) == 0 && volume.f_type == kFuseMagic;
        if (!made.m_mounted) made.m_reason = "bindfs mounted nothing at " + target;
    }
    return made;
}

TestMount::TestMount(std::string target, const char* source, const char* type, unsigned long flags, const char* options)
    : m_target(std::move(target)) {
    if (::geteuid() != 0) {
        m_reason = "mounting needs root";
        return;
    }
    mount(source, type, flags, options);
}

void TestMount::mount(const char* source, const char* type, unsigned long flags, const char* options) {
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
