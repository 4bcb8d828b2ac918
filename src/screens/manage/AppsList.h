#pragma once
// The rows of the Apps screen: one painted row per application (icon, name
// over the detail line, total footprint and an "Uninstall" capsule) in a
// model/view list, so a long Applications folder costs nothing until its
// rows scroll into view. Names and paths are drawn as plain text. Main
// thread only.

#include <QIcon>
#include <QListView>
#include <QMenu>

#include <functional>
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
    // Where each row's icon comes from (looked up once per application path).
    void setIconLookup(IconLookup lookup);

    // What row `row` shows, as the user reads it.
    struct RowTexts {
        QString name;
        QString detail;
        QString total;
    };
    RowTexts rowTexts(int row) const;

    // Where the row's "Uninstall" capsule lies, in viewport coordinates
    // (empty for a row out of range).
    QRect uninstallButtonRect(int row) const;

    // The row's menu (right click, or the Menu key on the current row) with
    // the row's own action, "Uninstall…"; opened at `globalPos`. Null for a
    // row out of range.
    QMenu* openRowMenu(int row, QPoint globalPos);

signals:
    // The "Uninstall" capsule of `row` was clicked.
    void uninstallRequested(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppsListModel* m_model;
};

}  // namespace tolm::screens
