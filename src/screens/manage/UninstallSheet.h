#pragma once
// The sheet that uninstalls one application: what goes (the application and
// its leftovers, each with its size; a place another listed application
// also uses is listed as shared and stays), how much space that is, Cancel and
// "Move … to Trash". The leftovers are measured off the main thread when the
// sheet is built; until their figures are in, the summary says
// "measuring…" and the move button stays disabled. The move itself goes
// through AppsModel::uninstall (the application first, then its leftovers,
// in the background), and the sheet closes at once: the list shows the row
// busy until the moves are over. Escape cancels and changes nothing. Names
// and paths are shown as plain text. Main thread only.

#include <QWidget>

#include <vector>

#include "model/AppsModel.h"
#include "ui/widgets/Sheet.h"

class QVBoxLayout;

namespace tolm::ui {
class CapsuleButton;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class UninstallSheet : public ui::Sheet {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 420;

    // Over `parent`'s window; starts measuring app's leftovers at once.
    UninstallSheet(model::AppsModel& apps, model::AppsModel::AppEntry app, QWidget* parent);

    const model::AppsModel::AppEntry& app() const { return m_app; }
    bool measuring() const { return m_measuring; }
    const std::vector<model::AppsModel::Leftover>& leftovers() const { return m_leftovers; }

    // Shown texts, for tests.
    QString title() const;
    QString summary() const;
    // One line per listed item: "name · size", or for a shared leftover
    // "name · shared with Other.AppImage, kept".
    QStringList rows() const;
    ui::CapsuleButton* moveButton() const { return m_move; }
    ui::CapsuleButton* cancelButton() const { return m_cancel; }

private:
    void showLeftovers(std::vector<model::AppsModel::Leftover> leftovers);
    void addRow(const std::string& symbol, const QString& name, const QString& trailing);
    void moveToTrash();

    model::AppsModel& m_apps;
    model::AppsModel::AppEntry m_app;
    std::vector<model::AppsModel::Leftover> m_leftovers;
    bool m_measuring = true;

    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_summary;
    QVBoxLayout* m_rows;
    QStringList m_rowTexts;
    ui::CapsuleButton* m_cancel;
    ui::CapsuleButton* m_move;
};

}  // namespace tolm::screens
