/*
 * Delivers messages one at a time under a recursive lock, and ends the stream once, running its
 * handlers outside that lock.
 */
#include "engine/survey/UpdateStream.h"

#include <utility>

namespace tolm::engine {

UpdateStream::UpdateStream(Receiver receiver, std::function<void()> onEnd)
    : m_receiver(std::move(receiver)), m_onEnd(std::move(onEnd)) {}

bool UpdateStream::send(ScanUpdate update) {
    std::lock_guard guard(m_lock);
    // The false result tells the sender the stream has ended.
    if (m_finished) return false;
    if (m_receiver) m_receiver(std::move(update));
    return true;
}

void UpdateStream::finish() {
    std::function<void()> onTermination;
    std::function<void()> onEnd;
    {
        std::lock_guard guard(m_lock);
        if (m_finished) return;
        // Set before the handlers run, so a repeated finish(), even from inside a handler, returns
        // at once.
        m_finished = true;
        onTermination = std::move(m_onTermination);
        onEnd = std::move(m_onEnd);
        m_onTermination = nullptr;
        m_onEnd = nullptr;
    }
    // Outside the lock: the handlers may take locks of their own.
    if (onTermination) onTermination();
    if (onEnd) onEnd();
}

bool UpdateStream::isFinished() const {
    std::lock_guard guard(m_lock);
    return m_finished;
}

void UpdateStream::setOnTermination(std::function<void()> handler) {
    {
        std::lock_guard guard(m_lock);
        if (!m_finished) {
            m_onTermination = std::move(handler);
            return;
        }
    }
    // Runs after the lock is released, as in finish(), so the handler may take its own locks.
    if (handler) handler();
}

}  // namespace tolm::engine
