#pragma once
// The rows of the Apps screen: one painted card per application (icon, name
// over the detail line, total footprint and an "Uninstall" capsule) in a card
// list, so a long Applications folder costs nothing until its rows scroll
// into view. A row whose application is being uninstalled is busy: dimmed,
// with "Moving…" where its capsule was ("Deleting…" while another screen
// deletes it for good) and its menu's "Uninstall…" disabled
// (the screen does not act on a click there while the application is being
// uninstalled). Names and paths are drawn as plain text. Main thread only.

#include <QHash>
#include <QIcon>

#include <functional>
#include <string>
#include <vector>

#include "model/AppsModel.h"
#include "ui/widgets/CardList.h"

namespace tolm::screens {

class AppsList : public ui::CardList {
    Q_OBJECT
public:
    using IconLookup = std::function<QIcon(const model::AppsModel::AppEntry&)>;

    explicit AppsList(QWidget* parent = nullptr);

    // Replaces the rows, in the given order.
    void setApps(std::vector<model::AppsModel::AppEntry> apps);
    const std::vector<model::AppsModel::AppEntry>& apps() const { return m_apps; }
    // The application paths whose rows are busy, each with how it goes.
    void setBusyPaths(BusyKeys paths) { setBusyKeys(std::move(paths)); }
    // Where each row's icon comes from (looked up once per application path).
    void setIconLookup(IconLookup lookup);
    // Paths under `home` are shown "~/…"; "" (the default) shows them whole.
    void setHomeFolder(std::string home);

    // What row `row` shows, as the user reads it.
    struct RowTexts {
        QString name;
        QString detail;
        QString total;
        QString action;  // "Uninstall", or "Moving…" ("Deleting…") while the row is busy
    };
    RowTexts rowTexts(int row) const;

    // Where the row's "Uninstall" capsule (or, while busy, "Moving…") lies,
    // in viewport coordinates (empty for a row out of range).
    QRect uninstallButtonRect(int row) const;

signals:
    // The "Uninstall" capsule of `row` (while busy, "Moving…" in its place)
    // was clicked, or its menu's "Uninstall…" chosen.
    void uninstallRequested(int row);

protected:
    const std::string& cardKey(int row) const override;
    QString cardName(int row) const override;
    void paintCard(QPainter& painter, int row, const CardFace& face) const override;
    void cardClicked(int row, QPoint pos) override;
    // The row's menu (right click, or the Menu key on the current row) holds
    // the row's own action, "Uninstall…" (disabled while the row is busy).
    void addRowActions(QMenu& menu, int row) override;

private:
    const model::AppsModel::AppEntry& app(int row) const { return m_apps[static_cast<size_t>(row)]; }
    QIcon iconFor(const model::AppsModel::AppEntry& app) const;

    std::vector<model::AppsModel::AppEntry> m_apps;
    IconLookup m_lookup;
    mutable QHash<QString, QIcon> m_icons;  // by application path
    std::string m_home;
};

}  // namespace tolm::screens
