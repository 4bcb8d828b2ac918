#pragma once
// A gate a fake's background work waits at while it is closed, so a test
// sees the busy state in between and lets the work go on when it chooses.
// Any thread. Header-only.

#include <condition_variable>
#include <mutex>

namespace tolm::test {

class Gate {
public:
    explicit Gate(bool open = false) : m_open(open) {}

    void open() {
        {
            std::lock_guard hold(m_lock);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void close() {
        std::lock_guard hold(m_lock);
        m_open = false;
    }
    // Returns once the gate is open; at once when it is.
    void wait() {
        std::unique_lock hold(m_lock);
        ++m_waiting;
        m_changed.wait(hold, [this] { return m_open; });
        --m_waiting;
    }
    // How many are waiting at it now.
    int waiting() {
        std::lock_guard hold(m_lock);
        return m_waiting;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open;
    int m_waiting = 0;
};

}  // namespace tolm::test
