#pragma once
// A screen's glowing emblem: three thin rings, a soft glow and a gradient disc
// carrying the screen's symbol. Its frame is 224 pixels square; the widget
// reserves kOverhang more on each side for the glow and the pulse. A pulsing
// orb swells to 1.04 and back (1 s each way, ease-in-out) while it is shown,
// unless reduce motion is on. The still image is drawn once and cached.
// Main thread only.

#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include "model/Screen.h"

namespace tolm::ui {

class FrameClock;

class ModuleOrb : public QWidget {
public:
    static constexpr int kSide = 224;
    static constexpr int kOverhang = 38;

    ModuleOrb(model::Screen screen, bool pulsing, QWidget* parent = nullptr);

    model::Screen screen() const { return m_screen; }
    bool pulsing() const { return m_pulsing; }
    // Whether the pulse is running now (frames delivered).
    bool isPulseRunning() const;
    // The scale the next paint uses.
    double currentScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap stillImage(qreal dpr);

    model::Screen m_screen;
    bool m_pulsing;
    bool m_pulse = false;  // the animated half: set once the pulse starts
    QElapsedTimer m_pulseClock;
    FrameClock* m_clock;
    QPixmap m_still;
    QString m_stillKey;
};

}  // namespace tolm::ui
