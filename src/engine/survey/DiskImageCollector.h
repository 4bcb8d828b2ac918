#pragma once
// The disk-image and virtual-machine files a survey found, in arrival order.
// Any worker may append; one mutex guards the list.

#include <mutex>
#include <vector>

#include "engine/survey/LargeFile.h"

namespace tolm::engine {

class DiskImageCollector {
public:
    void append(LargeFile file);
    std::vector<LargeFile> items() const;

private:
    mutable std::mutex m_lock;
    std::vector<LargeFile> m_items;  // guarded by m_lock
};

}  // namespace tolm::engine
