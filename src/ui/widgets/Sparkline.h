#pragma once
// A small line chart of samples, left to right, with a shaded area and a dot
// on the last value. The chart's frame is the widget inset by kOverhang on
// every side (the dot and the round line ends reach past the frame).
// Main thread only.

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <vector>

namespace tolm::ui {

// Point i at x = W × i / (n − 1), y = H − 2 − (H − 4) × (v − lo) / d, with
// d = hi − lo but at least 1 (flat or nearly flat series are not stretched).
// Empty for fewer than two values.
std::vector<QPointF> sparklinePoints(const std::vector<double>& values, double width, double height);

class Sparkline : public QWidget {
public:
    static constexpr int kOverhang = 3;

    Sparkline(std::vector<double> values, QColor color, QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    void setColor(const QColor& color);

    // The widget size whose inner frame is `frame` (the dashboard's 200 × 46).
    static QSize sizeForFrame(QSize frame);
    QSize sizeHint() const override { return sizeForFrame({200, 46}); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> m_values;
    QColor m_color;
};

}  // namespace tolm::ui
