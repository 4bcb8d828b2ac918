#include "app/HeapHeadroom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "app/PageRange.h"

namespace tolm::app {

HeapHeadroom::HeapHeadroom(std::size_t bytes) {
    for (std::size_t reserved = 0; reserved < bytes && m_count < kMaxBlocks; reserved += kBlockBytes) {
        void* block = std::malloc(kBlockBytes);
        if (!block) break;
        m_blocks[m_count++] = block;
    }
    if (m_count == 0) return;
    // The highest block stays allocated: malloc's free top of the heap lies
    // above every block, so no freed block can merge into it and be trimmed
    // off. A small block allocated last would not do: malloc may take it
    // from an earlier hole anywhere in the heap.
    auto* highest = std::max_element(m_blocks.begin(), m_blocks.begin() + m_count, std::less<void*>{});
    std::swap(*highest, m_blocks[--m_count]);
    m_guard = m_blocks[m_count];
    for (std::size_t i = 0; i < m_count; ++i) std::free(m_blocks[i]);
}

HeapHeadroom::~HeapHeadroom() { std::free(m_guard); }

void HeapHeadroom::populate() const {
    for (std::size_t i = 0; i < m_count; ++i) {
        const auto begin = reinterpret_cast<std::uintptr_t>(m_blocks[i]);
        populatePages(begin, begin + kBlockBytes, PagesFor::Writing);
    }
}

}  // namespace tolm::app
