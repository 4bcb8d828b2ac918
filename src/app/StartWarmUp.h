#pragma once

#include <thread>

#include "app/HeapHeadroom.h"

namespace tolm::app {

// Work the window's thread would otherwise do piece by piece on its way to
// the first frame, done ahead on two other threads while Qt loads its
// platform plugin and connects to the display:
// - pages: the heap's first megabytes (`HeapHeadroom`) and the read-only
//   pages of Qt, the text libraries and Tolm (`mapStartCode`) are mapped in
//   a few calls instead of a page fault each;
// - fonts: fontconfig reads its configuration and its font caches, which it
//   would otherwise do the first time Qt asks for a font.
// Apart, each starts at once and neither waits behind the other.
// Made first thing in `main`; `join` waits for both before the first font
// is needed, so the window's thread finds the work done instead of doing it
// twice.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    void join();

private:
    HeapHeadroom m_heap;
    std::thread m_pages;
    std::thread m_fonts;
};

}  // namespace tolm::app
