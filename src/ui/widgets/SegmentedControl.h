#pragma once
// A segmented control: a row of equal text segments on a sunken track, of
// which exactly one is chosen (drawn raised). Clicking a segment, or the arrow
// keys while it has focus, chooses it and emits currentChanged; choosing the
// chosen one emits nothing. Colours are read from the window's palette at
// paint time. Main thread only.

#include <QStringList>
#include <QWidget>

namespace tolm::ui {

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& segments, QWidget* parent = nullptr);

    int current() const { return m_current; }
    // Chooses a segment without emitting (an index out of range is ignored).
    void setCurrent(int index);
    int count() const { return static_cast<int>(m_segments.size()); }
    // Where segment `index` lies, in widget coordinates.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Distance from the top to the labels' baseline.
    int baseline() const;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);
    double segmentWidth() const;

    QStringList m_segments;
    int m_current = 0;
};

}  // namespace tolm::ui
