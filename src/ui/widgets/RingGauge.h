#pragma once
// A ring that fills clockwise from the top with a value, a figure and a
// caption in its centre and an optional line below. The ring's frame is 108
// pixels square; the widget reserves 5 more on each side for the stroke that
// straddles the circle. A new value sweeps the arc with a critically damped
// spring (0.5 s) while motion is allowed. Main thread only.

#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include "ui/MotionCurves.h"
#include "ui/RollingText.h"

namespace tolm::ui {

class FrameClock;

class RingGauge : public QWidget {
public:
    static constexpr int kRingSide = 108;
    static constexpr int kStroke = 10;
    static constexpr int kOverhang = kStroke / 2;

    RingGauge(double value, QString center, QString caption, QColor color, QString detail = {},
              QWidget* parent = nullptr);

    void setValue(double value);  // 0…1; clamped for drawing
    // Changes at once unless `animated`: then its digits roll (motion allowed).
    void setCenter(const QString& text, bool animated = false);
    void setCaption(const QString& text);
    void setColor(const QColor& color);
    void setDetail(const QString& text);  // empty: no line

    double value() const { return m_value; }
    // The fraction of the circle drawn right now (moves during the spring).
    double shownFraction() const;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();

    double m_value;
    RollingText m_center;
    QString m_caption;
    QColor m_color;
    QString m_detail;
    CriticalSpring m_spring;
    QElapsedTimer m_springClock;
    bool m_springing = false;
    FrameClock* m_clock;
};

}  // namespace tolm::ui
