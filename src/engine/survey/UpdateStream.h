#pragma once
// The producer end of a survey's update stream, held by the engine and by
// the consumer. The engine sends from its worker threads and its own thread;
// each message is handed to the receiver on the sending thread, one at a
// time (sends from several threads are serialised, so the receiver sees them
// in one order). The receiver must return quickly and never wait for another
// thread: post the message on (a queued call), don't process it there.
//
// Ending the stream (finish, from either side and any thread, also from
// inside the receiver) runs the termination handler once, which raises the
// survey's cancel flag; every message sent after the end is dropped. Once
// finish() has returned, the receiver is not called again.

#include <functional>
#include <mutex>

#include "engine/survey/ScanUpdate.h"

namespace tolm::engine {

class UpdateStream {
public:
    using Receiver = std::function<void(ScanUpdate&&)>;

    // `onEnd` runs once, on the thread that ends the stream.
    explicit UpdateStream(Receiver receiver, std::function<void()> onEnd = {});
    UpdateStream(const UpdateStream&) = delete;
    UpdateStream& operator=(const UpdateStream&) = delete;

    // Hands `update` to the receiver; false (and dropped) once the stream has ended.
    bool send(ScanUpdate update);

    // Ends the stream. Idempotent.
    void finish();
    bool isFinished() const;

    // Runs `handler` when the stream ends, or at once when it has ended already.
    void setOnTermination(std::function<void()> handler);

private:
    // Held while a message is delivered, so finish() waits for a delivery in
    // progress on another thread; recursive so the receiver may end the stream.
    mutable std::recursive_mutex m_lock;
    Receiver m_receiver;                    // guarded by m_lock
    std::function<void()> m_onEnd;          // guarded by m_lock
    std::function<void()> m_onTermination;  // guarded by m_lock
    bool m_finished = false;                // guarded by m_lock
};

}  // namespace tolm::engine
