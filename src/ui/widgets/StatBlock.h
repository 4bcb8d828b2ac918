#pragma once
// A caption over a figure: the label (11 px, inkSoft) and 3 px below it the
// value (18 px medium, monospaced), in the accent colour or in ink. Values
// are shown as given, already formatted; a change made as part of an
// animated update rolls its digits. Main thread only.

#include <QWidget>

namespace tolm::ui {

class NumericLabel;
class ThemedLabel;

class StatBlock : public QWidget {
    Q_OBJECT
public:
    StatBlock(const QString& label, const QString& value, bool accent, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value, bool animated = false);
    void setAccent(bool accent);

    ThemedLabel* labelLine() const { return m_label; }
    NumericLabel* valueLine() const { return m_value; }
    QString value() const;
    // The colour the value is painted in right now.
    QColor valueColor() const;

private:
    ThemedLabel* m_label;
    NumericLabel* m_value;
    bool m_accent;
};

}  // namespace tolm::ui
