/*
 * Times event delivery on the main thread while tracing is set. Only the outermost delivery is
 * timed as a whole, and nested deliveries count inside it. Paint events nested inside a delivery
 * go to timedPaint, which times each paint on its own and adds it to a per-class total.
 * printPaints() reports those totals and clears them.
 */
#include "TimedApplication.h"

#include <QEvent>
#include <QMetaEnum>
#include <QString>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace tolm::bench {
namespace {

// Thresholds in microseconds: 2 ms for a delivery and 0.5 ms for a paint.
constexpr qint64 kSlowDeliveryUs = 2000;
constexpr qint64 kSlowPaintUs = 500;

// The receiver's own class, also where it has no meta-object of its own.
std::string classOf(const QObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    // With a null buffer the demangler allocates the result. On a nonzero status the mangled name
    // is used, and freeing a null pointer does nothing.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

}  // namespace

// Nested deliveries count in their parent.
bool TimedApplication::notify(QObject* receiver, QEvent* event) {
    // timedPaint does not raise m_depth, so the paint is not treated as a new outermost delivery.
    if (tracing && m_depth > 0 && event->type() == QEvent::Paint) return timedPaint(receiver, event);
    if (!tracing || m_depth > 0) return QApplication::notify(receiver, event);
    ++m_depth;
    const qint64 start = clock.nsecsElapsed();
    // Read before delivery: the event may be deleted by it.
    const int type = event->type();
    const char* className = receiver->metaObject()->className();
    const QString name = receiver->objectName();
    const bool result = QApplication::notify(receiver, event);
    // Nanoseconds to microseconds.
    const qint64 us = (clock.nsecsElapsed() - start) / 1000;
    --m_depth;
    if (us >= kSlowDeliveryUs) {
        // valueToKey returns null for a type with no enum key, and that case is printed as "?".
        const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        // Prints the start in ms since clock started: 1,234,500,000 ns prints as 1234.5.
        std::printf("  %8.1f ms  %6.1f ms  %s %s %s\n", static_cast<double>(start) / 1e6,
                    static_cast<double>(us) / 1000.0, typeName ? typeName : "?", className, name.toUtf8().constData());
    }
    return result;
}

// A paint's own cost: its children paint after it returns, outside it.
bool TimedApplication::timedPaint(QObject* receiver, QEvent* event) {
    const qint64 start = clock.nsecsElapsed();
    const bool result = QApplication::notify(receiver, event);
    const qint64 us = (clock.nsecsElapsed() - start) / 1000;
    const std::string className = classOf(*receiver);
    if (us >= kSlowPaintUs) {
        std::printf("  %8.1f ms  %6.1f ms    paint %s %s\n", static_cast<double>(start) / 1e6,
                    static_cast<double>(us) / 1000.0, className.c_str(), receiver->objectName().toUtf8().constData());
    }
    // operator[] adds a zeroed entry the first time a class paints.
    PaintCost& cost = paints[className];
    ++cost.count;
    cost.totalUs += us;
    cost.worstUs = std::max(cost.worstUs, us);
    return result;
}

void TimedApplication::printPaints() {
    std::printf("  paints (class: count, total ms, worst ms):\n");
    for (const auto& [name, cost] : paints) {
        // Skips classes under 1 ms in total: three paints of 300 us add up to 900 us and are not
        // printed.
        if (cost.totalUs < 1000) continue;
        std::printf("    %-40s %5lld %8.1f %6.1f\n", name.c_str(), static_cast<long long>(cost.count),
                    static_cast<double>(cost.totalUs) / 1000.0, static_cast<double>(cost.worstUs) / 1000.0);
    }
    // Also clears the skipped classes, so the next report counts only paints made after this one.
    paints.clear();
}

}  // namespace tolm::bench
