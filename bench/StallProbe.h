#pragma once
// How long the window's thread goes without running its event loop: a 5 ms
// precise timer on that thread, and how late each of its ticks arrives. A
// tick that comes 20 ms late means the thread was busy (or waiting for a
// processor) for about 25 ms: the longest lateness is the longest stall a
// user could have felt as a frozen window. Shared by the benchmarks that
// measure the window during a survey and during a removal.
//
// Thread: the thread that runs the window's event loop (the main thread).

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <vector>

namespace tolm::bench {

// The calling thread's processor time and how often the scheduler took the
// processor from it while it still had work: what a busy machine does to the
// window's thread, apart from the work the thread asks for.
struct ThreadUsage {
    long long cpuUs = 0;
    long preempted = 0;
    long waits = 0;
    long pageReads = 0;  // page faults that read from disk (a cold page cache)
};
ThreadUsage mainThreadUsage();

// The event loop as the application runs it: asleep until an event comes.
// (processEvents with a time limit drops WaitForMoreEvents and would spin,
// making the window's thread a busy one the scheduler then holds back.)
void runEventLoopFor(int ms);

// Runs the event loop until done() holds, looking every few milliseconds
// (for the waits before and after a measurement, not during one); false when
// timeoutMs passed first.
bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs);

class StallProbe {
public:
    static constexpr int kTickMs = 5;

    StallProbe();

    // Forgets the last run and starts ticking.
    void start();
    // Stops ticking and takes the thread's usage since start().
    void stop();
    // Runs the event loop, the probe ticking, until done() holds; done() is
    // asked after each tick. first, when set, runs once the loop runs, as a
    // user's click comes from the running loop (a sheet closed by it is then
    // deleted as in the application), and done() is asked only after it.
    // Between start() and stop(); false when timeoutMs passed first.
    bool runUntil(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& first = {});

    // The most delayed tick of a stretch of the run: how late it came, and
    // when (ms after start()).
    struct Span {
        qint64 longestUs = 0;
        qint64 endedMs = 0;
    };

    // --- the last run, valid after stop() ---
    qint64 longestUs() const { return m_longest.longestUs; }     // how late the most delayed tick came
    qint64 longestEndedMs() const { return m_longest.endedMs; }  // ms after start() that tick came
    // The most delayed of the ticks that came from fromMs to before toMs.
    Span longestBetween(qint64 fromMs, qint64 toMs) const;
    qint64 p99Us() const;
    std::size_t ticks() const { return m_ticks.size(); }
    ThreadUsage usage() const;
    // Milliseconds since start().
    qint64 elapsedMs() const { return m_total.elapsed(); }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_since;
    QElapsedTimer m_total;
    std::vector<Span> m_ticks;  // each tick's lateness and when it came
    Span m_longest;
    ThreadUsage m_before;
    ThreadUsage m_after;
    std::function<void()> m_afterTick;
};

}  // namespace tolm::bench
