#pragma once
// The application object of the stall benchmarks: with tracing on, it times
// every top-level event delivery on the main thread and prints those of 2 ms
// or more (receiver class, object name, event type), and every widget paint
// of 0.5 ms or more with the widget's own class, also for classes without a
// meta-object of their own; it adds up the paint time per class.
//
// Thread: the main thread.

#include <QApplication>
#include <QElapsedTimer>

#include <map>
#include <string>

namespace tolm::bench {

class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct PaintCost {
        qint64 count = 0, totalUs = 0, worstUs = 0;
    };

    bool tracing = false;
    // Started by the benchmark; the printed times are counted from it.
    QElapsedTimer clock;
    // Paint time per widget class since the last clear.
    std::map<std::string, PaintCost> paints;

    bool notify(QObject* receiver, QEvent* event) override;
    // Prints the classes that painted for 1 ms or more in all, and forgets them.
    void printPaints();

private:
    bool timedPaint(QObject* receiver, QEvent* event);

    int m_depth = 0;
};

}  // namespace tolm::bench
