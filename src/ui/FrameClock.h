#pragma once
// Frames for motion computed from the clock. A widget that wants frames asks
// for them with setWanted(true); the clock then repaints it about 60 times a
// second, but only while the widget is visible and motion is allowed (see
// reduceMotion()). Hidden or still widgets cost no timer. Main thread only.

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace tolm::ui {

class FrameClock : public QObject {
public:
    // The clock belongs to `widget` (its parent) and repaints it on every frame
    // unless onFrame is set.
    explicit FrameClock(QWidget* widget);

    // Whether the widget has something to move. Frames still stop while it is
    // hidden or while reduce motion is on.
    void setWanted(bool wanted);
    bool wanted() const { return m_wanted; }

    // Whether frames are being delivered right now.
    bool isRunning() const { return m_timer.isActive(); }

    // Called on every frame instead of a plain repaint.
    void setOnFrame(std::function<void()> onFrame) { m_onFrame = std::move(onFrame); }

    // Re-reads visibility and the motion preference (after an override in tests).
    void refresh();

    // Seconds since 1 January 2001 00:00 UTC: the epoch the endless motions
    // keep step with, so every bar and arc moves in phase with the wall clock.
    static double referenceSeconds();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();

    QWidget* m_widget;
    QTimer m_timer;
    bool m_wanted = false;
    std::function<void()> m_onFrame;
};

}  // namespace tolm::ui
