#pragma once
// The rows of the Apps screen: one painted row per application (icon, name
// over the detail line, total footprint and an "Uninstall" capsule) in a
// model/view list, so a long Applications folder costs nothing until its
// rows scroll into view. A row whose application is being uninstalled is
// busy: dimmed, with "Moving…" where its capsule was, and neither its
// capsule nor its menu asks for an uninstall. Names and paths are drawn as
// plain text. Main thread only.

#include <QIcon>
#include <QListView>
#include <QMenu>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/AppsModel.h"

namespace tolm::screens {

class AppsListModel;

class AppsList : public QListView {
    Q_OBJECT
public:
    using IconLookup = std::function<QIcon(const model::AppsModel::AppEntry&)>;

    explicit AppsList(QWidget* parent = nullptr);

    // Replaces the rows, in the given order.
    void setApps(std::vector<model::AppsModel::AppEntry> apps);
    const std::vector<model::AppsModel::AppEntry>& apps() const;
    int rowCount() const;
    // The application paths whose rows are busy.
    void setBusyPaths(std::set<std::string> paths);
    bool rowBusy(int row) const;
    // Where each row's icon comes from (looked up once per application path).
    void setIconLookup(IconLookup lookup);

    // What row `row` shows, as the user reads it.
    struct RowTexts {
        QString name;
        QString detail;
        QString total;
        QString action;  // "Uninstall", or "Moving…" while the row is busy
    };
    RowTexts rowTexts(int row) const;

    // Where the row's "Uninstall" capsule (or, while busy, "Moving…") lies,
    // in viewport coordinates (empty for a row out of range).
    QRect uninstallButtonRect(int row) const;

    // The row's menu (right click, or the Menu key on the current row) with
    // the row's own action, "Uninstall…" (disabled while the row is busy);
    // opened at `globalPos`. Null for a row out of range.
    QMenu* openRowMenu(int row, QPoint globalPos);

signals:
    // The "Uninstall" capsule of `row`, not busy, was clicked.
    void uninstallRequested(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppsListModel* m_model;
};

}  // namespace tolm::screens
