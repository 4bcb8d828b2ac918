#pragma once

#include <thread>

namespace tolm::app {

// Fontconfig reads its configuration and its font caches the first time Qt
// asks for a font, on the window's thread, before the first frame can be
// laid out. Started before the QApplication, this does that reading on
// another thread while Qt loads its platform plugin and connects to the
// display; `join` waits for it before the first font is needed, so the
// window's thread finds the work done instead of doing it twice.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void join();

private:
    std::thread m_thread;
};

}  // namespace tolm::app
