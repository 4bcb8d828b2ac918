#pragma once
// The rows of the Clutter screen: one painted card per file (type symbol,
// name over folder, age, size and a menu button), in a card list so a few
// hundred rows cost nothing until they scroll into view. Names are drawn as
// plain text; a folder under the home folder reads "~/…". A row's menu opens from its menu button, a right-click on the
// row, and the Menu key or Space on the current row (which shows a focus ring
// while the keyboard is in the list). A busy row (a file on its way to the
// Trash, or deleted for good) is drawn faded with "Moving…" (or "Deleting…")
// in place of its size. Main thread only.

#include <string>
#include <vector>

#include "engine/survey/LargeFile.h"
#include "ui/widgets/CardList.h"

namespace tolm::screens {

class LargeFileList : public ui::CardList {
    Q_OBJECT
public:
    explicit LargeFileList(QWidget* parent = nullptr);

    // Replaces the rows, in the given order.
    void setFiles(std::vector<engine::LargeFile> files);
    const std::vector<engine::LargeFile>& files() const { return m_files; }
    // The files (by path) to draw as busy, each with how it goes; the rows stay.
    void setBusy(BusyKeys paths) { setBusyKeys(std::move(paths)); }
    // Folders under `home` are shown "~/…"; "" (the default) shows them whole.
    void setHomeFolder(std::string home);

    // What row `row` shows, as the user reads it.
    struct RowTexts {
        QString name;    // the path's last component
        QString folder;  // the path without it, the home folder written "~"
        QString age;     // ageLabel of the modification time
        QString size;    // formatted bytes; "Moving…" or "Deleting…" while busy
    };
    RowTexts rowTexts(int row) const;

    // Where the row's menu button lies, in viewport coordinates (empty for a
    // row out of range).
    QRect menuButtonRect(int row) const;

signals:
    // The menu of `row` was asked for (menu button, right-click, Menu key or
    // Space); `globalPos` is where it should open.
    void menuRequested(int row, QPoint globalPos);

protected:
    const std::string& cardKey(int row) const override;
    QString cardName(int row) const override;
    void paintCard(QPainter& painter, int row, const CardFace& face) const override;
    void cardClicked(int row, QPoint pos) override;
    void rowMenuWanted(int row, QPoint globalPos) override;
    QPoint rowMenuAnchor(int row) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const engine::LargeFile& file(int row) const { return m_files[static_cast<size_t>(row)]; }
    QString folderOf(const std::string& path) const;

    std::vector<engine::LargeFile> m_files;
    std::string m_home;
};

}  // namespace tolm::screens
