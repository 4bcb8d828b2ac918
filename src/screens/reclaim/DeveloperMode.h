#pragma once
// The Reclaim screen's developer mode: the age filter bar, the category
// groups with their items (a list view with a delegate: ten thousand items
// cost no widget per row), and the selection bar with "Clean selected".
// Everything shown follows the survey's items and the clean-up model; the
// groups are rebuilt only when the items or the age filter change. When the
// filter hides every item, an empty state says so in the list's place. It
// talks to the clean-up model alone; the open groups are its own. Main
// thread only.

#include <QWidget>

#include <string>

class QListView;
class QSlider;
class QStackedLayout;

namespace tolm::ui {
class CapsuleButton;
class EmptyState;
class NumericLabel;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::model {
class DevCleanupModel;
}

namespace tolm::screens {

class DevListModel;
class DevRowDelegate;

class DeveloperMode : public QWidget {
    Q_OBJECT
public:
    // home: the user's home folder, written "~" in the rows' folder lines.
    DeveloperMode(model::DevCleanupModel& cleanup, std::string home, QWidget* parent = nullptr);

    // The survey's items changed.
    void refresh();

    QSlider* slider() const { return m_slider; }
    ui::ThemedLabel* ageLabel() const { return m_ageValue; }
    ui::ThemedLabel* shownLabel() const { return m_shown; }
    QListView* list() const { return m_list; }
    DevListModel* listModel() const { return m_rows; }
    DevRowDelegate* delegate() const { return m_delegate; }
    ui::NumericLabel* bytesLabel() const { return m_bytes; }
    // Shown in place of the list while the age filter hides every item.
    ui::EmptyState* noneOldEnough() const { return m_noneOldEnough; }
    bool showsNoneOldEnough() const;
    ui::NumericLabel* countLabel() const { return m_count; }
    ui::CapsuleButton* cleanButton() const { return m_clean; }

private:
    void followAge();
    void followTicks();

    model::DevCleanupModel& m_cleanup;
    QSlider* m_slider = nullptr;
    ui::ThemedLabel* m_ageValue = nullptr;
    ui::ThemedLabel* m_shown = nullptr;
    QListView* m_list = nullptr;
    QStackedLayout* m_listStack = nullptr;
    ui::EmptyState* m_noneOldEnough = nullptr;
    DevListModel* m_rows = nullptr;
    DevRowDelegate* m_delegate = nullptr;
    ui::NumericLabel* m_bytes = nullptr;
    ui::NumericLabel* m_count = nullptr;
    ui::CapsuleButton* m_clean = nullptr;
};

}  // namespace tolm::screens
