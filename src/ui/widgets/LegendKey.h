#pragma once
// The small mark in a colour that keys a legend entry to what it names: a
// dot (Reclaim's safety grades) or a rounded square (the storage ribbon's
// segments). Main thread only.

#include <QColor>
#include <QWidget>

namespace tolm::ui {

class LegendKey : public QWidget {
public:
    enum class Shape { dot, square };

    LegendKey(const QColor& color, int side, Shape shape, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    Shape m_shape;
};

}  // namespace tolm::ui
