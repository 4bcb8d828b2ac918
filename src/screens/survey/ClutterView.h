#pragma once
// The Clutter screen, in the module frame that follows the survey's phase
// (idle hero with "Find large files", scanning face, results): the survey's largest files, narrowed by type and ordered
// by size or by age, each of which can be shown in the file manager or moved
// to the Trash. It keeps no data of its own beyond its filter and order: the
// list is AppModel::insights().topFiles, and a file leaves it only after it
// was moved to the Trash.
//
// Thread: main thread only. A move to the Trash goes through the application
// model's removal path on a background thread (AppModel::removeInBackground):
// meanwhile its row shows busy and its "Move to Trash" is disabled; the row
// leaves only when the outcome says it moved. A move that fails leaves the
// row and says why under the chips, as does a Show in Folder that no file
// manager answered. A file the model would refuse (one in the Trash) has no
// "Move to Trash" in its menu.

#include <QWidget>

#include "engine/survey/LargeFile.h"

namespace tolm::model {
class AppModel;
}
namespace tolm::ui {
class FileRevealer;
class ModuleScaffold;
}  // namespace tolm::ui

namespace tolm::screens {

class ClutterContent;

class ClutterView : public QWidget {
    Q_OBJECT
public:
    // `revealer` must outlive the view; the desktop's file manager by default.
    explicit ClutterView(model::AppModel& app, QWidget* parent = nullptr);
    ClutterView(model::AppModel& app, ui::FileRevealer& revealer, QWidget* parent = nullptr);

    // Asks the file manager to show the file, selected; when none answers,
    // the notice line says so.
    void revealInFinder(const engine::LargeFile& file);
    // Starts moving the file to the Trash as the survey listed it and returns
    // at once; nothing when it is on its way already. The model drops it from
    // the survey's largest files when it moved; a failure shows in the notice
    // line. Several files may be on their way at once.
    void trashFile(const engine::LargeFile& file);

    ClutterContent* content() const { return m_content; }
    ui::ModuleScaffold* scaffold() const { return m_scaffold; }

private:
    void showBusy();
    void showSurvey();

    model::AppModel& m_app;
    ui::FileRevealer& m_revealer;
    ui::ModuleScaffold* m_scaffold;
    ClutterContent* m_content;
};

}  // namespace tolm::screens
