#pragma once
// The one-sentence advice shown beside a disk image or virtual-machine disk.

#include <string_view>

namespace tolm::engine {

// Advice for the file at `path` (full path, raw bytes). Pure; any thread.
std::string_view diskImageAdvice(std::string_view path);

}  // namespace tolm::engine
