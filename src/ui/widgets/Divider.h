#pragma once
// A 1 px line in the palette's hairline colour, drawn over the window's ground,
// with an optional margin on every side. Main thread only.

#include <QWidget>

namespace tolm::ui {

class Divider : public QWidget {
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, int margin = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_margin;
};

}  // namespace tolm::ui
