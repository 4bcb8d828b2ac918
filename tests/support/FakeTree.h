#pragma once
// A fresh folder per test in which a fake /proc, /sys or /etc is written.

#include <string>
#include <string_view>

namespace tolm::test {

class FakeTree {
public:
    FakeTree();
    ~FakeTree();
    FakeTree(const FakeTree&) = delete;
    FakeTree& operator=(const FakeTree&) = delete;

    const std::string& root() const { return m_root; }
    // Writes text to root + path, creating the folders on the way.
    void write(std::string_view path, std::string_view text) const;

private:
    std::string m_root;
};

}  // namespace tolm::test
