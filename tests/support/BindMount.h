#pragma once
// A bind mount made for one test and detached when the object goes away.
// Mounting needs root and a system that allows it: tests skip when it fails,
// with the reason from skipReason(). Declare it after the temporary folder it
// lives in, so it is detached before that folder is removed: removing a tree
// with the mount still in place would remove the bound folder's files too.

#include <string>

namespace tolm::test {

class BindMount {
public:
    // Binds the folder `source` onto the existing folder `target`.
    BindMount(std::string source, std::string target);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Why the mount was not made; empty when it was.
    const std::string& skipReason() const { return m_reason; }

private:
    std::string m_target;
    bool m_mounted = false;
    std::string m_reason;
};

}  // namespace tolm::test
