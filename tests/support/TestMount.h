#pragma once
// A mount made by a test (a tmpfs, or a bind mount of a folder), taken away
// again at the end of the scope. Mounting needs root and a system that lets
// it happen; ok() says whether it did, so the test can skip with a reason.

#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace tolm::test {

class TestMount {
public:
    // A small tmpfs at where.
    static TestMount tmpfs(const std::string& where) {
        return TestMount(where, geteuid() == 0 && ::mount("tolm-test", where.c_str(), "tmpfs", 0, "size=4m") == 0);
    }
    // The folder from shown again at where.
    static TestMount bind(const std::string& from, const std::string& where) {
        return TestMount(where, geteuid() == 0 && ::mount(from.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) == 0);
    }

    TestMount(TestMount&& other) noexcept : m_where(std::move(other.m_where)), m_ok(other.m_ok) { other.m_ok = false; }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount() {
        if (m_ok) ::umount2(m_where.c_str(), MNT_DETACH);
    }

    bool ok() const { return m_ok; }

private:
    TestMount(std::string where, bool ok) : m_where(std::move(where)), m_ok(ok) {}

    std::string m_where;
    bool m_ok;
};

}  // namespace tolm::test
