#pragma once
// One entry of the sidebar: the screen's symbol and, while the sidebar is
// expanded, its title and subtitle, on a rounded fill that shows whether the
// entry is selected or under the pointer. The whole rectangle takes clicks.
// Tab reaches it (a ring shows keyboard focus); Space, Return and Enter
// choose it. Main thread only.

#include <QAbstractButton>

#include "model/Screen.h"
#include "ui/KeyboardFocus.h"

namespace tolm::app {

class Sidebar;

class SidebarItem : public QAbstractButton {
public:
    SidebarItem(model::Screen screen, Sidebar* sidebar);

    model::Screen screen() const { return m_screen; }
    bool isSelected() const;
    bool isHovered() const;

    // The fill behind the entry right now (transparent when none).
    QColor fillColor() const;
    // The colour of the icon and the title right now: on the selected
    // entry's tinted fill, the ink that reads on that fill.
    QColor titleColor() const;
    QColor subtitleColor() const;
    // Whether the focus ring shows: focus that came from the keyboard.
    bool showsFocusRing() const { return ui::showsKeyboardFocus(this); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The fill as it shows over the sidebar's column.
    QColor shownFill() const;

    model::Screen m_screen;
    Sidebar* m_sidebar;
};

}  // namespace tolm::app
