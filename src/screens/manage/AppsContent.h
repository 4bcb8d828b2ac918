#pragma once
// What the Apps screen shows once its scan has run: "No apps found" when the
// list is empty; otherwise the header (the count and the sort picker), a
// divider, the message line of the last uninstall and the rows, ordered as
// the model's sort says; the rows of applications being uninstalled show
// busy. Reads and writes only the AppsModel; asks its
// owner to open the uninstall sheet. Main thread only.

#include <QWidget>

#include "model/AppsModel.h"

class QStackedLayout;

namespace tolm::ui {
class EmptyState;
class ModuleHeader;
class SegmentedControl;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class AppsList;

class AppsContent : public QWidget {
    Q_OBJECT
public:
    explicit AppsContent(model::AppsModel& apps, QWidget* parent = nullptr);

    // Parts, for the screen's tests.
    AppsList* list() const { return m_list; }
    ui::SegmentedControl* sortPicker() const { return m_sort; }
    ui::ModuleHeader* header() const { return m_header; }
    ui::EmptyState* emptyState() const { return m_empty; }
    bool showsEmptyState() const;
    QString headerSubtitle() const { return m_subtitle; }
    QString message() const;
    bool messageVisible() const;

signals:
    void uninstallRequested(const model::AppsModel::AppEntry& app);

private:
    void refresh();
    // Marks the rows of the applications being uninstalled or removed.
    void showBusy();

    model::AppsModel& m_apps;
    QStackedLayout* m_stack;
    ui::EmptyState* m_empty;
    ui::ModuleHeader* m_header;
    ui::SegmentedControl* m_sort;
    ui::ThemedLabel* m_message;
    AppsList* m_list;
    QString m_subtitle;
};

}  // namespace tolm::screens
