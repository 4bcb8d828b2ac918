#pragma once
// A page that scrolls vertically: one column at most `maxWidth` wide
// (margins included), centred in the width, with `margin` on every side and
// `spacing` between its items. The page and the scroll area paint nothing, so
// the ground the view paints behind them shows through. Main thread only.

#include <QScrollArea>

class QVBoxLayout;

namespace tolm::ui {

class ScrollColumn : public QScrollArea {
public:
    ScrollColumn(int maxWidth, int margin, int spacing, QWidget* parent = nullptr);

    // The column's stack: add the page's items here.
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

}  // namespace tolm::ui
