#pragma once
// A chain of long folder names below a folder, made relative to descriptors
// until its full path is longer than the system accepts: the one folder even
// root cannot open by path, so it stands in for an unreadable folder where
// tests run as root. Removed, bottom up through descriptors, when the object
// goes away; declare it after the temporary folder it lives in.

#include <string>

namespace tolm::test {

class OverLongChain {
public:
    explicit OverLongChain(const std::string& base);
    ~OverLongChain();
    OverLongChain(const OverLongChain&) = delete;
    OverLongChain& operator=(const OverLongChain&) = delete;

    // Folders in the chain; the deepest one's path is over-long.
    int depth() const { return m_depth; }

private:
    std::string m_base;
    int m_depth = 0;
};

}  // namespace tolm::test
