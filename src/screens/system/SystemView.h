#pragma once
// The System screen: after a finished survey, the volume's capacity with its
// reserved space, the largest disk images with advice, the local snapshots
// (listed on every visit, thinned or deleted as administrator) and a note on
// the folders the survey could not read. Before a survey, the idle hero;
// during one, the scanning face. A visit's snapshot state goes with the view.
// Main thread only.

#include <QWidget>

#include "screens/system/SnapshotPanel.h"

namespace tolm::model {
class AppModel;
}
namespace tolm::ui {
class FileRevealer;
class ModuleScaffold;
}  // namespace tolm::ui

namespace tolm::screens {

class SystemPage;

class SystemView final : public QWidget {
public:
    explicit SystemView(model::AppModel& app, QWidget* parent = nullptr);
    // `revealer` must outlive the view.
    SystemView(model::AppModel& app, SnapshotServices services, ui::FileRevealer& revealer, QWidget* parent = nullptr);

    SnapshotPanel& snapshots() { return *m_panel; }

private:
    model::AppModel& m_app;
    SnapshotPanel* m_panel;
    ui::ModuleScaffold* m_scaffold;
    SystemPage* m_page;
};

}  // namespace tolm::screens
