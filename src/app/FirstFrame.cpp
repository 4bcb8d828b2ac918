/*
 * afterFirstFrame attaches a FirstExposure to the widget. That object filters the top-level native
 * window's events until the first Expose with the window exposed. It then detaches, queues the
 * work on the widget, and deletes itself later. Both the filter object and the queued call depend
 * on the widget, so neither outlives it.
 */
#include "app/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tolm::app {
namespace {

// Watches one native window for its first exposure, then queues the work and
// goes. Owned by the widget, so it dies with it.
class FirstExposure : public QObject {
public:
    FirstExposure(QWidget* owner, QWindow* window, std::function<void()> work)
        : QObject(owner), m_window(window), m_work(std::move(work)) {
        m_window->installEventFilter(this);
    }

    ~FirstExposure() override {
        if (m_window) m_window->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            // Detaching here makes later exposures pass unseen and leaves the destructor nothing
            // to remove.
            m_window->removeEventFilter(this);
            m_window = nullptr;
            // The queued call runs after the exposure has been handled, so the frame is painted
            // first. The work is moved into the call, which leaves m_work empty. Because the
            // widget is the call's context, Qt drops the call if the widget is destroyed before it
            // runs.
            QMetaObject::invokeMethod(
                parent(),
                [work = std::move(m_work)] {
                    if (work) work();
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        // The filter never consumes an event: the exposure still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    // A guarded pointer, so a window destroyed first is not touched by the destructor.
    QPointer<QWindow> m_window;
    std::function<void()> m_work;
};

}  // namespace

void afterFirstFrame(QWidget* widget, std::function<void()> work) {
    if (widget == nullptr) return;
    QWindow* window = widget->window()->windowHandle();
    if (window == nullptr) return;
    new FirstExposure(widget, window, std::move(work));
}

}  // namespace tolm::app
