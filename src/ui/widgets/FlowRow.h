#pragma once
// A layout that places its items left to right at their preferred sizes and
// starts a new line when the next item would not fit the width it is given.
// Height-for-width: its height follows the width the parent grants. Its size
// hint is the finite one-line size, so a container never receives an
// unbounded width request. Main thread, like every layout.

#include <QLayout>
#include <QList>

namespace tolm::ui {

class FlowRow : public QLayout {
    Q_OBJECT
public:
    // `spacing`: gap between neighbouring items on a line and between lines.
    explicit FlowRow(qreal spacing, QWidget* parent = nullptr);
    ~FlowRow() override;

    qreal flowSpacing() const { return m_spacing; }
    void setFlowSpacing(qreal spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> m_items;
    qreal m_spacing;
};

}  // namespace tolm::ui
