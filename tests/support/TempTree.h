#pragma once
// A fresh temporary folder for one test, removed when the object goes away.
// Helpers build awkward trees in code: raw-byte names, hard links, FIFOs,
// sockets and device nodes.

#include <cstdint>
#include <string>
#include <string_view>

namespace tolm::test {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The folder itself, or `relative` below it ("" gives the folder).
    std::string path(std::string_view relative = {}) const;

    // Each creates the missing parent folders first. Names are raw bytes.
    void dir(std::string_view relative) const;
    void file(std::string_view relative, std::size_t bytes = 0) const;  // written, not sparse
    void hardLink(std::string_view existing, std::string_view relative) const;
    void symlink(std::string_view target, std::string_view relative) const;
    void fifo(std::string_view relative) const;
    // The file a bound AF_UNIX socket leaves (nothing listens on it).
    void socket(std::string_view relative) const;
    // A character device with /dev/null's numbers. Needs root and a system
    // that allows it: returns why it was not made, empty when it was.
    [[nodiscard]] std::string nullDevice(std::string_view relative) const;

    // Allocated bytes of one entry (blocks x 512), without following links.
    std::int64_t allocated(std::string_view relative) const;

private:
    std::string m_root;
};

}  // namespace tolm::test
