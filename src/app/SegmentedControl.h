#pragma once
// A row of mutually exclusive segments on a capsule, the chosen one filled
// with the accent. Clicking a segment selects it and emits nothing when it was
// already selected. Colours come from the window's palette. Main thread only.

#include <QStringList>
#include <QWidget>

#include <functional>

namespace tolm::app {

class SegmentedControl : public QWidget {
public:
    SegmentedControl(QStringList labels, QWidget* parent = nullptr);

    int current() const { return m_current; }
    // Shows `index` as chosen without calling onChange.
    void setCurrent(int index);
    // Called with the new index when the user picks another segment.
    void setOnChange(std::function<void(int)> onChange) { m_onChange = std::move(onChange); }

    // The segment's rectangle (for tests and hit testing).
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int index);

    QStringList m_labels;
    int m_current = 0;
    std::function<void(int)> m_onChange;
};

}  // namespace tolm::app
