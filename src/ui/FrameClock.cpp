/*
 * Drives repaints frame by frame from a timer. refresh starts and stops the timer from three
 * inputs: setWanted, the widget's Show and Hide events, and the reduce-motion setting. Each tick
 * calls the onFrame callback if one is set, and otherwise repaints the widget.
 */
#include "ui/FrameClock.h"

#include <QDateTime>
#include <QEvent>
#include <QWidget>

#include "ui/ReduceMotion.h"

namespace tolm::ui {

FrameClock::FrameClock(QWidget* widget) : QObject(widget), m_widget(widget) {
    // 16 ms gives about 60 frames a second; the precise timer type keeps the interval close to
    // that.
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameClock::tick);
    widget->installEventFilter(this);
}

void FrameClock::setWanted(bool wanted) {
    m_wanted = wanted;
    refresh();
}

void FrameClock::refresh() {
    const bool run = m_wanted && m_widget->isVisible() && !reduceMotion();
    // The timer is touched only when its state must change, so repeated refreshes never restart
    // it.
    if (run && !m_timer.isActive()) {
        m_timer.start();
    } else if (!run && m_timer.isActive()) {
        m_timer.stop();
    }
}

double FrameClock::referenceSeconds() {
    constexpr qint64 kReferenceEpochMs = 978307200000;  // 2001-01-01T00:00:00Z
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch() - kReferenceEpochMs) / 1000.0;
}

bool FrameClock::eventFilter(QObject* watched, QEvent* event) {
    // A hidden ancestor sends Hide to every visible descendant, so these two
    // events cover stacked pages and closed windows as well.
    if (watched == m_widget && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        refresh();
    }
    // Only watches: the widget still receives every event.
    return false;
}

void FrameClock::tick() {
    if (m_onFrame) {
        m_onFrame();
    } else {
        m_widget->update();
    }
}

}  // namespace tolm::ui
