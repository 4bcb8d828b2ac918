#include "ui/WindowThreadSlice.h"

#include <cstdint>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tolm::ui {
namespace {

// The kernel's struct sched_attr (sched_setattr(2)); glibc has no wrapper.
struct SchedAttr {
    std::uint32_t size = sizeof(SchedAttr);
    std::uint32_t policy = SCHED_OTHER;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtimeNs = 0;  // for SCHED_OTHER: the requested slice
    std::uint64_t deadlineNs = 0;
    std::uint64_t periodNs = 0;
    std::uint32_t utilMin = 0;
    std::uint32_t utilMax = 0;
};

bool readAttr(SchedAttr& attr) {
    return syscall(SYS_sched_getattr, 0, &attr, static_cast<unsigned>(sizeof attr), 0u) == 0;
}

}  // namespace

bool askForShortSlices(std::chrono::microseconds slice) {
    SchedAttr attr;
    // Keep the thread's policy and nice value; only the slice changes.
    if (!readAttr(attr) || attr.policy != SCHED_OTHER) return false;
    attr.size = sizeof attr;
    attr.flags = 0;
    attr.runtimeNs = static_cast<std::uint64_t>(std::chrono::nanoseconds(slice).count());
    return syscall(SYS_sched_setattr, 0, &attr, 0u) == 0;
}

std::chrono::microseconds requestedSlice() {
    SchedAttr attr;
    if (!readAttr(attr)) return std::chrono::microseconds(0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(attr.runtimeNs));
}

}  // namespace tolm::ui
