#pragma once

#include <cstdint>

namespace tolm::app {

enum class PagesFor { Reading, Writing };

// Maps every page that [begin, end) touches into the process's page tables
// ahead of use, without reading or writing a byte of them
// (MADV_POPULATE_READ or _WRITE). The range is widened to whole pages, which
// is safe for the same reason: no byte changes. On a virtual machine a page
// fault costs about 10 µs, a page mapped this way under 2 µs.
//
// False where the kernel does not populate (before Linux 5.14) or part of
// the range is not mapped as asked; pages before that part may be mapped
// already, and still no byte has changed.
bool populatePages(std::uintptr_t begin, std::uintptr_t end, PagesFor use);

}  // namespace tolm::app
