#pragma once
// A caption over a figure: the label (11 px, inkSoft) and 3 px below it the
// value (18 px medium, monospaced), in the accent colour or in ink. Values
// are shown as given, already formatted. Main thread only.

#include <QWidget>

namespace tolm::ui {

class ThemedLabel;

class StatBlock : public QWidget {
    Q_OBJECT
public:
    StatBlock(const QString& label, const QString& value, bool accent, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setAccent(bool accent);

    ThemedLabel* labelLine() const { return m_label; }
    ThemedLabel* valueLine() const { return m_value; }

private:
    ThemedLabel* m_label;
    ThemedLabel* m_value;
};

}  // namespace tolm::ui
