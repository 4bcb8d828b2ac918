#pragma once
// Runs work off the main thread and hands each result back to the main thread
// in one queued call on a context object.
//
// Contract: run(), joinAll() and the destructor are called on the context's
// thread (the main thread). Each job gets its own joinable thread; its last
// act is to post the result, after which the main thread joins it. No thread
// is detached: joinAll() (also run by the destructor) waits for every job
// still working, and results that were posted but not yet delivered are
// dropped with the context object. A job cannot be interrupted; work that
// must stop early watches its own flag.

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace tolm::model {

class BackgroundJobs {
public:
    explicit BackgroundJobs(QObject* context) : m_context(context) {}
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;
    ~BackgroundJobs() { joinAll(); }

    // Runs work() on a new thread, then done(result) on the main thread.
    // For work returning void, done takes no argument.
    template <class Work, class Done>
    void run(Work work, Done done) {
        const std::uint64_t id = m_nextID++;
        m_threads.emplace(id, std::thread([this, id, work = std::move(work), done = std::move(done)]() mutable {
                              using Result = std::invoke_result_t<Work&>;
                              if constexpr (std::is_void_v<Result>) {
                                  work();
                                  post(id, [done = std::move(done)]() mutable { done(); });
                              } else {
                                  auto result = std::make_shared<Result>(work());
                                  post(id, [done = std::move(done), result]() mutable { done(std::move(*result)); });
                              }
                          }));
    }

    // Waits for every job still running; their results are not delivered.
    void joinAll() {
        for (auto& [id, thread] : m_threads) {
            if (thread.joinable()) thread.join();
        }
        m_threads.clear();
    }

    std::size_t running() const { return m_threads.size(); }

private:
    template <class Deliver>
    void post(std::uint64_t id, Deliver deliver) {
        // Queued calls hold copies of their functor in some Qt versions.
        auto shared = std::make_shared<Deliver>(std::move(deliver));
        // Qt's event queue hands the call to the main thread with locking that
        // ThreadSanitizer cannot see (Qt is not built with it); taking this
        // lock on both sides makes the hand-over of the call visible to it.
        std::lock_guard handingOver(handOverMutex());
        QMetaObject::invokeMethod(
            m_context,
            [this, id, shared]() {
                { std::lock_guard received(handOverMutex()); }
                if (reap(id)) (*shared)();
            },
            Qt::QueuedConnection);
    }

    static std::mutex& handOverMutex() {
        static std::mutex mutex;
        return mutex;
    }

    // False for a job that joinAll() already waited for: its result is dropped.
    bool reap(std::uint64_t id) {
        const auto it = m_threads.find(id);
        if (it == m_threads.end()) return false;
        // The thread's last act was the post that brought us here.
        if (it->second.joinable()) it->second.join();
        m_threads.erase(it);
        return true;
    }

    QObject* m_context;
    std::map<std::uint64_t, std::thread> m_threads;  // main thread only
    std::uint64_t m_nextID = 0;
};

}  // namespace tolm::model
