#pragma once
// The main window's sidebar column: a header with the product name and the
// collapse button, then the screens grouped in their sections, a divider, and
// the Tools and Settings entries. It is 234 px wide, or 60 px when collapsed
// to a strip of icons; width changes ease in and out over 0.22 s.
//
// It keeps the root view's sidebar state (collapsed, the hovered entry) and
// shows the selection it is given; a click on an entry of another screen emits
// screenChosen, a click on the selected entry emits nothing. Main thread only.

#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

#include "model/Screen.h"

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace tolm::app {

class SidebarHeader;
class SidebarItem;

class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedWidth = 234;
    static constexpr int kCollapsedWidth = 60;
    static constexpr int kAnimationMs = 220;

    explicit Sidebar(QWidget* parent = nullptr);

    model::Screen selection() const { return m_selection; }
    void setSelection(model::Screen screen);

    bool collapsed() const { return m_collapsed; }
    // Narrows or widens the column; animated unless told otherwise.
    void setCollapsed(bool collapsed, bool animated = true);
    // The width the column has, or is easing toward.
    int targetWidth() const { return m_collapsed ? kCollapsedWidth : kExpandedWidth; }

    std::optional<model::Screen> hoveredScreen() const { return m_hovered; }
    // The pointer entered or left the entry of `screen`. Leaving clears the
    // hover only when it still belongs to that entry, whatever order the
    // events of two neighbouring entries arrive in.
    void enterItem(model::Screen screen);
    void leaveItem(model::Screen screen);

    // The entry of `screen`; the rows in display order (headers, entries,
    // divider) for tests.
    SidebarItem* item(model::Screen screen) const;
    std::vector<QWidget*> rows() const;
    QAbstractButton* collapseButton() const;

    // Called by an entry's click.
    void choose(model::Screen screen);

signals:
    void screenChosen(model::Screen screen);
    void collapsedChanged(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    model::Screen m_selection = model::Screen::survey;
    bool m_collapsed = false;
    std::optional<model::Screen> m_hovered;
    SidebarHeader* m_header = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<QWidget*> m_sectionHeaders;
    std::vector<SidebarItem*> m_items;
    QVariantAnimation m_widthAnimation;
};

// The column's background: fixed colours, not palette members.
QColor sidebarBackground(bool dark);

}  // namespace tolm::app
