/*
 * Measures how long the main thread goes without serving its event loop, using a 5 ms precise
 * timer whose every tick records how late it fired. start() clears the last run, takes a first
 * usage snapshot and starts the timer and both clocks; runUntil() may then be called any number of
 * times; stop() takes the second snapshot that usage() subtracts from. Each tick also calls
 * m_afterTick, which runUntil() sets so that a completed condition can quit its own nested loop.
 */
#include "StallProbe.h"

#include <QEventLoop>

#include <algorithm>

#include <sys/resource.h>

namespace tolm::bench {

ThreadUsage mainThreadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    // Turns a timeval into microseconds: 2 s and 500 us gives 2,000,500.
    const auto us = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_usec; };
    return {us(usage.ru_utime) + us(usage.ru_stime), usage.ru_nivcsw, usage.ru_nvcsw, usage.ru_majflt};
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    // Checked before any loop is built, so a condition that already holds returns at once.
    if (done()) return true;
    QEventLoop loop;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    // Asked again after the loop, so a timeout that fires just as the work ends still counts as
    // success.
    return done();
}

StallProbe::StallProbe() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
}

void StallProbe::start() {
    m_ticks.clear();
    m_longest = {};
    m_before = mainThreadUsage();
    m_total.start();
    m_since.start();
    m_timer.start();
}

void StallProbe::stop() {
    m_timer.stop();
    m_after = mainThreadUsage();
}

bool StallProbe::runUntil(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& first) {
    // With first set, done() waits until first has run, because the click has to come from inside
    // the running loop.
    if (!first && done()) return true;
    QEventLoop loop;
    bool ran = !first;
    if (first) {
        QTimer::singleShot(0, &loop, [&] {
            first();
            ran = true;
        });
    }
    m_afterTick = [&] {
        if (ran && done()) loop.quit();
    };
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // m_afterTick holds references to this call's locals, so it is cleared before they go out of
    // scope.
    m_afterTick = nullptr;
    return done();
}

void StallProbe::tick() {
    // The time since the last tick minus the 5 ms interval: 25,000 us since the last tick gives
    // 20,000 us late. An early tick gives a negative value.
    const Span tick{m_since.nsecsElapsed() / 1000 - kTickMs * 1000, m_total.elapsed()};
    m_ticks.push_back(tick);
    if (tick.longestUs > m_longest.longestUs) m_longest = tick;
    m_since.restart();
    if (m_afterTick) m_afterTick();
}

StallProbe::Span StallProbe::longestBetween(qint64 fromMs, qint64 toMs) const {
    Span longest;
    for (const Span& tick : m_ticks) {
        if (tick.endedMs >= fromMs && tick.endedMs < toMs && tick.longestUs > longest.longestUs) longest = tick;
    }
    return longest;
}

qint64 StallProbe::p99Us() const {
    if (m_ticks.empty()) return 0;
    std::vector<qint64> sorted;
    sorted.reserve(m_ticks.size());
    for (const Span& tick : m_ticks) sorted.push_back(tick.longestUs);
    std::sort(sorted.begin(), sorted.end());
    // Index size * 99 / 100: 200 ticks pick index 198, 50 ticks pick index 49, the largest.
    return sorted[sorted.size() * 99 / 100];
}

ThreadUsage StallProbe::usage() const {
    return {m_after.cpuUs - m_before.cpuUs, m_after.preempted - m_before.preempted, m_after.waits - m_before.waits,
            m_after.pageReads - m_before.pageReads};
}

}  // namespace tolm::bench
