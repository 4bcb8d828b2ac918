#include "app/PageRange.h"

#include <sys/mman.h>
#include <unistd.h>

namespace tolm::app {

namespace {

#ifndef MADV_POPULATE_READ
// These constants are defined here only when the system headers lack them.
constexpr int MADV_POPULATE_READ = 22;
#endif
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

}  // namespace

bool populatePages(std::uintptr_t begin, std::uintptr_t end, PagesFor use) {
    static const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The range is widened outward to page bounds. With 4096-byte pages, begin 0x1010 and end
    // 0x2001 give first 0x1000 and last 0x3000, so two pages.
    const std::uintptr_t first = begin & ~(pageBytes - 1);
    const std::uintptr_t last = (end + pageBytes - 1) & ~(pageBytes - 1);
    // When begin and end lie on the same page boundary, there is nothing to map, and the call
    // counts as success.
    if (last <= first) return true;
    return madvise(reinterpret_cast<void*>(first), last - first,
                   use == PagesFor::Writing ? MADV_POPULATE_WRITE : MADV_POPULATE_READ) == 0;
}

}  // namespace tolm::app
