#pragma once
// The System screen: after a finished survey, the volume's capacity with its
// reserved space, the largest disk images with advice, the local snapshots
// (listed each time the results page is shown, thinned or deleted as
// administrator) and a note on the folders the survey could not read. Before
// a survey, the idle hero; during one, the scanning face. The snapshots are
// the application's snapshot model, which outlives the view: a command still
// running when the user leaves is seen on the next visit. Main thread only.

#include <QWidget>

namespace tolm::model {
class AppModel;
class SnapshotModel;
}  // namespace tolm::model
namespace tolm::ui {
class FileRevealer;
class ModuleScaffold;
}  // namespace tolm::ui

namespace tolm::screens {

class SystemPage;

class SystemView final : public QWidget {
public:
    explicit SystemView(model::AppModel& app, QWidget* parent = nullptr);
    // `snapshots` and `revealer` must outlive the view.
    SystemView(model::AppModel& app, model::SnapshotModel& snapshots, ui::FileRevealer& revealer,
               QWidget* parent = nullptr);

    model::SnapshotModel& snapshots() { return m_snapshots; }

private:
    model::AppModel& m_app;
    model::SnapshotModel& m_snapshots;
    ui::ModuleScaffold* m_scaffold;
    SystemPage* m_page = nullptr;
};

}  // namespace tolm::screens
