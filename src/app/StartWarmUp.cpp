#include "app/StartWarmUp.h"

#include <fontconfig/fontconfig.h>

#include "app/StartCode.h"

namespace tolm::app {

namespace {

// Qt's start and the window's build together take about this much new heap.
constexpr std::size_t kHeapHeadroomBytes = 2 * 1024 * 1024;

}  // namespace

StartWarmUp::StartWarmUp()
    : m_heap(kHeapHeadroomBytes),
      m_pages([this] {
          m_heap.populate();
          mapStartCode();
      }),
      m_fonts([] { FcInit(); }) {}

StartWarmUp::~StartWarmUp() { join(); }

void StartWarmUp::join() {
    if (m_pages.joinable()) m_pages.join();
    if (m_fonts.joinable()) m_fonts.join();
}

}  // namespace tolm::app
