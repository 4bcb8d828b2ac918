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
//
// inFlight() counts the jobs of every instance in the process from run()
// until their result was delivered or dropped, so a test can wait for the
// background work to settle instead of waiting by the clock.

#include <QMetaObject>
#include <QObject>

#include <atomic>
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
        auto counted = std::make_shared<const InFlight>();
        m_threads.emplace(
            id, std::thread([this, id, counted, work = std::move(work), done = std::move(done)]() mutable {
                using Result = std::invoke_result_t<Work&>;
                if constexpr (std::is_void_v<Result>) {
                    work();
                    post(id, counted, [done = std::move(done)]() mutable { done(); });
                } else {
                    auto result = std::make_shared<Result>(work());
                    post(id, counted, [done = std::move(done), result]() mutable { done(std::move(*result)); });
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

    // Jobs of all instances not yet done with: running, or with a result
    // still queued for the main thread. Any thread.
    static int inFlight() { return s_inFlight.load(); }

private:
    // Counts one job while a copy of it lives: the job's thread holds one
    // until it ends, the queued call another until it has run done() or has
    // been discarded with its context object.
    struct InFlight {
        InFlight() { ++s_inFlight; }
        ~InFlight() { --s_inFlight; }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    };

    template <class Deliver>
    void post(std::uint64_t id, std::shared_ptr<const InFlight> counted, Deliver deliver) {
        // Queued calls hold copies of their functor in some Qt versions.
        auto shared = std::make_shared<Deliver>(std::move(deliver));
        // Qt's event queue hands the call to the main thread with locking that
        // ThreadSanitizer cannot see (Qt is not built with it); taking this
        // lock on both sides makes the hand-over of the call visible to it.
        std::lock_guard handingOver(handOverMutex());
        QMetaObject::invokeMethod(
            m_context,
            [this, id, shared, counted = std::move(counted)]() {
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
    static inline std::atomic<int> s_inFlight{0};
};

}  // namespace tolm::model
