#pragma once
// A small indeterminate activity indicator (16 px): a short arc turning once
// a second, in step with the clock; it stands still when motion is reduced.
// Main thread only.

#include <QWidget>

class QPainter;

namespace tolm::ui {

class FrameClock;
struct TolmTheme;

class SmallSpinner : public QWidget {
    Q_OBJECT
public:
    inline static constexpr int kSize = 16;

    explicit SmallSpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize, kSize}; }

    // The spinner as it stands now, drawn into `box` (kSize square as the
    // widget draws it), for lists that paint their rows themselves; they
    // repaint it on their own clock.
    static void paint(QPainter& painter, const QRectF& box, const TolmTheme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameClock* m_clock;
};

}  // namespace tolm::ui
