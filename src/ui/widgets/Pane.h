#pragma once
// A column's or a bar's ground, standing in for the platform's regular
// material: the palette's surface colour, edge to edge, read at paint time
// (Lens's list column, Reclaim's checklist, the review sheet's footer, the
// developer list's selection bar). It lays out nothing itself. Main thread
// only.

#include <QWidget>

namespace tolm::ui {

class Pane : public QWidget {
public:
    explicit Pane(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tolm::ui
