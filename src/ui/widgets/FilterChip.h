#pragma once
// One chip of a type filter row: an optional type symbol, a label and a byte
// amount on a capsule, amber while selected. A plain button: a click toggles
// nothing by itself, the owner decides what is selected. Its keyboard focus
// ring is the accent's on the page, the label's ink on the amber fill.
// Main thread only.

#include <QAbstractButton>

#include <optional>
#include <string>

namespace tolm::ui {

class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    // `symbol` empty draws no symbol ("All").
    FilterChip(std::string symbol, const QString& label, qint64 amount, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    qint64 amount() const { return m_amount; }
    QString amountText() const;
    // The capsule's fill and the colours of the label (and symbol) and the
    // amount right now; on the selected chip's amber fill, the ink that reads there.
    QColor fillColor() const;
    QColor labelColor() const;
    QColor amountColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The fill as it shows over the page.
    QColor shownFill() const;

    std::string m_symbol;
    qint64 m_amount;
    bool m_selected = false;
};

}  // namespace tolm::ui
