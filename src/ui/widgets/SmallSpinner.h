#pragma once
// A small indeterminate activity indicator (16 px): a short arc turning once
// a second, in step with the clock; it stands still when motion is reduced.
// Main thread only.

#include <QWidget>

namespace tolm::ui {

class FrameClock;

class SmallSpinner : public QWidget {
    Q_OBJECT
public:
    inline static constexpr int kSize = 16;

    explicit SmallSpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameClock* m_clock;
};

}  // namespace tolm::ui
