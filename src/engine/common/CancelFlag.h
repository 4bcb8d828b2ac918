#pragma once
// Raised once when the work's consumer has gone away (a survey's, or the
// application quitting during a removal); never lowered. Any thread may
// raise or read it; reads are cheap enough for every entry.

#include <atomic>

namespace tolm::engine {

class CancelFlag {
public:
    void raise() { m_flag.store(true, std::memory_order_release); }
    bool isRaised() const { return m_flag.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_flag{false};
};

}  // namespace tolm::engine
