#pragma once
// Where an open file or folder lies now, as the kernel names it
// (/proc/self/fd/N): no link on the way there, whatever path opened it.
//
// Thread: any; no state. Failure: empty when the kernel gives no absolute
// path (no /proc, or the file lies outside this process's root).

#include <string>

namespace tolm::engine {

std::string pathOfDescriptor(int fd);

}  // namespace tolm::engine
