#pragma once
// A small switch-style toggle with its label to the right. Checkable; a click
// flips it and emits toggled(). Main thread only.

#include <QAbstractButton>

namespace tolm::ui {

class ToggleSwitch : public QAbstractButton {
public:
    explicit ToggleSwitch(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tolm::ui
