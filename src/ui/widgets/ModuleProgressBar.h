#pragma once
// A thin indeterminate bar: a highlight slides across a hairline track once
// every 1.5 seconds, in step with the wall clock; under reduce motion it
// stands in the middle. `width` × 6 pixels. Main thread only.

#include <QColor>
#include <QWidget>

namespace tolm::ui {

class FrameClock;

class ModuleProgressBar : public QWidget {
public:
    static constexpr int kHeight = 6;

    ModuleProgressBar(QColor color, int width, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    // Whether frames are being delivered (false when hidden or motion is reduced).
    bool isAnimating() const;
    // The highlight's phase that the next paint uses.
    double phase() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    FrameClock* m_clock;
};

}  // namespace tolm::ui
