#pragma once
// The Reclaim screen's developer mode: the age filter bar, the category
// groups with their items (a list view with a delegate: ten thousand items
// cost no widget per row), and the selection bar with "Clean selected".
// Everything shown follows the survey's items and the clean-up model; the
// groups are rebuilt only when the items or the age filter change. Main
// thread only.

#include <QWidget>

class QListView;
class QSlider;

namespace tolm::ui {
class CapsuleButton;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class DevCleanupView;
class DevListModel;
class DevRowDelegate;

class DeveloperMode : public QWidget {
    Q_OBJECT
public:
    explicit DeveloperMode(DevCleanupView& view, QWidget* parent = nullptr);

    // The survey's items changed.
    void refresh();

    QSlider* slider() const { return m_slider; }
    ui::ThemedLabel* ageLabel() const { return m_ageValue; }
    ui::ThemedLabel* shownLabel() const { return m_shown; }
    QListView* list() const { return m_list; }
    DevListModel* listModel() const { return m_rows; }
    DevRowDelegate* delegate() const { return m_delegate; }
    ui::ThemedLabel* bytesLabel() const { return m_bytes; }
    ui::ThemedLabel* countLabel() const { return m_count; }
    ui::CapsuleButton* cleanButton() const { return m_clean; }

private:
    void followAge();
    void followTicks();

    DevCleanupView& m_view;
    QSlider* m_slider = nullptr;
    ui::ThemedLabel* m_ageValue = nullptr;
    ui::ThemedLabel* m_shown = nullptr;
    QListView* m_list = nullptr;
    DevListModel* m_rows = nullptr;
    DevRowDelegate* m_delegate = nullptr;
    ui::ThemedLabel* m_bytes = nullptr;
    ui::ThemedLabel* m_count = nullptr;
    ui::CapsuleButton* m_clean = nullptr;
};

}  // namespace tolm::screens
