#pragma once
// The Apps screen, in the module frame: the idle hero with "Scan
// applications", "Reading ~/Applications…" while the folder is walked, then
// the applications with their footprints (or "No apps found"). A row's
// "Uninstall" opens the UninstallSheet for that application. Everything
// comes from the one AppsModel, so leaving and coming back shows the same
// list. Main thread only.

#include <QPointer>
#include <QWidget>

#include "model/AppsModel.h"
#include "screens/manage/UninstallSheet.h"

namespace tolm::ui {
class ModuleScaffold;
}

namespace tolm::screens {

class AppsContent;

class AppsView : public QWidget {
    Q_OBJECT
public:
    explicit AppsView(model::AppsModel& apps, QWidget* parent = nullptr);

    // Opens the uninstall sheet for app (closing one still open) and returns
    // it; null, opening nothing, while app is being uninstalled.
    UninstallSheet* confirmUninstall(const model::AppsModel::AppEntry& app);
    // The sheet while it is open, else null.
    UninstallSheet* sheet() const { return m_sheet; }

    ui::ModuleScaffold* scaffold() const { return m_scaffold; }
    AppsContent* content() const { return m_content; }

private:
    void followModel();

    model::AppsModel& m_apps;
    ui::ModuleScaffold* m_scaffold;
    AppsContent* m_content;
    QPointer<UninstallSheet> m_sheet;
};

}  // namespace tolm::screens
