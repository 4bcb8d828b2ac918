// The start maps the heap's first megabytes and the code of Qt ahead of use,
// so the window's thread takes no page fault for them. Counted, not timed:
// the minor faults this thread takes while it touches every page.

#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/HeapHeadroom.h"
#include "app/PageRange.h"
#include "app/StartCode.h"

using namespace tolm::app;

namespace {

const std::uintptr_t kPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));

long faultsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

bool kernelPopulates() {
    void* page = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const auto begin = reinterpret_cast<std::uintptr_t>(page);
    const bool populates = populatePages(begin, begin + kPage, PagesFor::Writing);
    munmap(page, kPage);
    return populates;
}

// Reads (or writes) one byte of every page and counts the faults it took.
// Not instrumented: a sanitizer's check of each access would read its own
// shadow pages, and count their first-use faults too.
__attribute__((no_sanitize("address", "thread"))) long faultsTouching(std::uintptr_t begin, std::uintptr_t end,
                                                                      PagesFor use) {
    const long before = faultsSoFar();
    for (std::uintptr_t at = begin & ~(kPage - 1); at < end; at += kPage) {
        auto* byte = reinterpret_cast<volatile char*>(std::max(at, begin));
        if (use == PagesFor::Writing) {
            *byte = 1;
        } else {
            (void)*byte;
        }
    }
    return faultsSoFar() - before;
}

struct Range {
    std::uintptr_t begin;
    std::uintptr_t end;
};

std::vector<Range> readOnlySegmentsOf(std::string_view library) {
    struct Search {
        std::string_view library;
        std::vector<Range> found;
    } search{library, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* data) {
            auto& wanted = *static_cast<Search*>(data);
            if (!object->dlpi_name || !std::strstr(object->dlpi_name, wanted.library.data())) return 0;
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = object->dlpi_phdr[i];
                if (header.p_type != PT_LOAD || (header.p_flags & PF_W)) continue;
                const std::uintptr_t begin = object->dlpi_addr + header.p_vaddr;
                wanted.found.push_back({begin, begin + header.p_memsz});
            }
            return 0;
        },
        &search);
    return search.found;
}

}  // namespace

TEST(StartPages, PopulatedPagesAreTouchedWithoutAFault) {
    if (!kernelPopulates()) GTEST_SKIP() << "this kernel does not populate page ranges";
    constexpr std::size_t kPages = 256;
    const std::size_t bytes = kPages * kPage;
    for (const PagesFor use : {PagesFor::Writing, PagesFor::Reading}) {
        SCOPED_TRACE(use == PagesFor::Writing ? "writing" : "reading");
        auto* untouched =
            static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        auto* populated =
            static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(untouched, MAP_FAILED);
        ASSERT_NE(populated, MAP_FAILED);
        // What is already there stays: populating writes no byte.
        populated[100] = 42;
        // Unaligned ends: the pages they fall in are populated whole.
        const auto begin = reinterpret_cast<std::uintptr_t>(populated);
        ASSERT_TRUE(populatePages(begin + 100, begin + bytes - 100, use));
        EXPECT_EQ(populated[100], 42);

        const auto plain = reinterpret_cast<std::uintptr_t>(untouched);
        EXPECT_GE(faultsTouching(plain, plain + bytes, use), static_cast<long>(kPages) / 2);
        EXPECT_LE(faultsTouching(begin, begin + bytes, use), 2);
        munmap(untouched, bytes);
        munmap(populated, bytes);
    }
}

TEST(StartPages, QtsCodeIsMappedAhead) {
    if (!kernelPopulates()) GTEST_SKIP() << "this kernel does not populate page ranges";
    const std::vector<Range> segments = readOnlySegmentsOf("libQt6Core.so");
    ASSERT_FALSE(segments.empty());
    // Drops this process's mappings of Qt's code and constants; the pages
    // stay in the page cache and are never written, so nothing is lost.
    const auto forget = [&] {
        for (const Range& segment : segments) {
            const std::uintptr_t begin = segment.begin & ~(kPage - 1);
            ASSERT_EQ(madvise(reinterpret_cast<void*>(begin), segment.end - begin, MADV_DONTNEED), 0);
        }
    };
    const auto faultsReadingAll = [&] {
        long faults = 0;
        for (const Range& segment : segments) faults += faultsTouching(segment.begin, segment.end, PagesFor::Reading);
        return faults;
    };

    forget();
    EXPECT_GE(faultsReadingAll(), 20);
    forget();
    mapStartCode();
    EXPECT_LE(faultsReadingAll(), 2);
}

TEST(StartPages, TheStartsAllocationsComeFromThePopulatedHeadroom) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks aside instead of handing them out again";
#else
    if (!kernelPopulates()) GTEST_SKIP() << "this kernel does not populate page ranges";
    constexpr std::size_t kHeadroom = 1024 * 1024;
    HeapHeadroom headroom(kHeadroom);
    headroom.populate();
    // Blocks under the mmap threshold and too large for a leftover chunk of
    // earlier tests: without the headroom each would grow the heap.
    constexpr std::size_t kBlock = 100 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(kHeadroom / kBlock);
    long faults = 0;
    for (std::size_t used = 0; used + kBlock <= kHeadroom - kBlock; used += kBlock) {
        blocks.push_back(std::malloc(kBlock));
        const auto begin = reinterpret_cast<std::uintptr_t>(blocks.back());
        faults += faultsTouching(begin, begin + kBlock, PagesFor::Writing);
    }
    EXPECT_LE(faults, 4) << blocks.size() << " blocks of " << kBlock << " bytes";
    for (void* block : blocks) std::free(block);
#endif
}
