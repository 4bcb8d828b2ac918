#pragma once
// A mount made for one test (a bind mount of a folder, a small tmpfs, a
// small ext4, XFS or Btrfs volume in an image file, or a FUSE view of a
// folder) and detached when the object goes away. Mounting needs root and a
// system that allows it: tests skip when it fails, with the reason from
// skipReason(). Declare it after the temporary folder it lives in, so it is
// detached before that folder is removed: removing a tree with a bind mount
// still in place would remove the bound folder's files too.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tolm::test {

class TestMount {
public:
    // The existing folder source shown again at the existing folder target.
    static TestMount bind(const std::string& source, const std::string& target);
    // A small empty tmpfs at the existing folder target.
    static TestMount tmpfs(const std::string& target);
    // A fresh 32 MiB ext4 volume (journal on, as mkfs.ext4 makes it by
    // default), made in the new file image and mounted through a loop
    // device at the existing folder target; the loop device goes with the
    // mount. Needs mkfs.ext4 (e2fsprogs) and /dev/loop-control.
    static TestMount ext4(const std::string& image, const std::string& target);
    // The same with a fresh XFS volume (reflinks on, as mkfs.xfs makes it by
    // default; 320 MiB, the least it makes) or Btrfs volume (128 MiB). Need
    // mkfs.xfs (xfsprogs) or mkfs.btrfs (btrfs-progs), and the kernel's
    // file system.
    static TestMount xfs(const std::string& image, const std::string& target);
    static TestMount btrfs(const std::string& image, const std::string& target);
    // The existing folder source shown again at the existing folder target
    // through bindfs, a FUSE file system that gives neither a birth time
    // nor a generation. Needs bindfs and /dev/fuse.
    static TestMount bindfs(const std::string& source, const std::string& target);

    TestMount(TestMount&& other) noexcept;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    TestMount& operator=(TestMount&&) = delete;
    ~TestMount();

    bool mounted() const { return m_mounted; }
    // Why the mount was not made; empty when it was.
    const std::string& skipReason() const { return m_reason; }

private:
    explicit TestMount(std::string target) : m_target(std::move(target)) {}
    // A fresh volume of the file system type, of size bytes, made by
    // mkfs.TYPE with options in the new file image and mounted at target.
    static TestMount inImage(const std::string& type, std::initializer_list<const char*> options, long size,
                             const std::string& image, const std::string& target);
    TestMount(std::string target, const char* source, const char* type, unsigned long flags, const char* options);
    // Mounts source at m_target, or says why not.
    void mount(const char* source, const char* type, unsigned long flags, const char* options);

    std::string m_target;
    bool m_mounted = false;
    std::string m_reason;
};

}  // namespace tolm::test
