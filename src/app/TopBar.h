#pragma once
// The row above the main window's detail column: the shown screen's title on
// the left, the "Developer view" switch on the right, on the palette's ground.
// It shows what it is given; a click on the switch emits developerToggled with
// the new position. Main thread only.

#include <QWidget>

#include "model/Screen.h"

namespace tolm::ui {
class ToggleSwitch;
}

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::app {

class TopBar : public QWidget {
    Q_OBJECT
public:
    explicit TopBar(QWidget* parent = nullptr);

    void setScreen(model::Screen screen);
    void setDeveloper(bool on);

    QString title() const;
    ui::ToggleSwitch* developerSwitch() const { return m_switch; }

signals:
    void developerToggled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ThemedLabel* m_title;
    ui::ToggleSwitch* m_switch;
};

}  // namespace tolm::app
