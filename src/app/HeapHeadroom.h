#pragma once

#include <array>
#include <cstddef>

namespace tolm::app {

// A process's heap grows one page fault at a time: the first write to each
// new 4 KiB page traps into the kernel, and on a virtual machine a fault
// costs about 10 µs. Building the window writes some 200 new heap pages
// before its first frame, and Qt's start a hundred more.
//
// Made on the window's thread before QApplication, this takes the heap its
// first megabytes ahead and hands them straight back to malloc, which then
// serves the start's allocations from them. `populate`, on any thread, maps
// those pages writable in one call (MADV_POPULATE_WRITE), which changes no
// byte in them, so it may run while malloc is already handing them out.
// Where the kernel cannot populate (before Linux 5.14), nothing changes.
class HeapHeadroom {
public:
    explicit HeapHeadroom(std::size_t bytes);
    ~HeapHeadroom();
    HeapHeadroom(const HeapHeadroom&) = delete;
    HeapHeadroom& operator=(const HeapHeadroom&) = delete;

    void populate() const;

private:
    // Below malloc's mmap threshold (128 KiB), so each block comes from the
    // heap itself.
    static constexpr std::size_t kBlockBytes = 120 * 1024;
    static constexpr std::size_t kMaxBlocks = 64;

    // Where the freed blocks are; only their pages are populated.
    std::array<void*, kMaxBlocks> m_blocks{};
    std::size_t m_count = 0;
    // The highest block, kept allocated above the freed ones so that malloc
    // keeps them instead of trimming the heap back.
    void* m_guard = nullptr;
};

}  // namespace tolm::app
