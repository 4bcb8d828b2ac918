#pragma once
// The Duplicates screen, in the module frame: the idle hero with "Find
// duplicates", the scanning face while the one scan of the run hashes, then
// the sets found (header "N sets · X recoverable", one card per set) or "No
// duplicates". "Keep first, trash rest" asks first, then moves every copy
// but the first to the Trash through the model, which checks each copy
// again right before it goes; the set shows busy, its button off, until the
// outcome is in. What could not move is said in the message line under the
// header (over "No duplicates" once no set is left), as is a Show in Folder
// that no file manager answered.
//
// Thread: main thread only. The screen keeps no data of its own: everything
// it shows is the application's ModuleModels::duplicates().

#include <QPointer>
#include <QWidget>

#include <string>

namespace tolm::model {
class AppModel;
}
namespace tolm::ui {
class EmptyState;
class FileRevealer;
class ModuleHeader;
class ConfirmationSheet;
class ModuleScaffold;
class ThemedLabel;
}  // namespace tolm::ui

class QStackedLayout;

namespace tolm::screens {

class DuplicateGroupList;

class DuplicatesView : public QWidget {
    Q_OBJECT
public:
    // `revealer` must outlive the view; the desktop's file manager by default.
    explicit DuplicatesView(model::AppModel& app, QWidget* parent = nullptr);
    DuplicatesView(model::AppModel& app, ui::FileRevealer& revealer, QWidget* parent = nullptr);

    // Asks the file manager to show the file, selected; when none answers,
    // the message line says so.
    void revealInFinder(const std::string& path);
    // Asks to confirm, then keeps the first copy of the set and moves the rest.
    void keepFirstTrashRest(const std::string& hash);

    // Parts, for the screen's tests.
    ui::ModuleScaffold* scaffold() const { return m_scaffold; }
    ui::ModuleHeader* header() const { return m_header; }
    DuplicateGroupList* list() const { return m_list; }
    ui::EmptyState* emptyState() const { return m_empty; }
    bool showsEmptyState() const;
    QString headerSubtitle() const;
    QString message() const;
    bool messageVisible() const;
    // The open confirmation of "Keep first, trash rest", if any.
    ui::ConfirmationSheet* confirmation() const;

private:
    void followModel();
    void showGroups();
    void showMoving();
    void showMessage();

    model::AppModel& m_app;
    ui::FileRevealer& m_revealer;
    ui::ModuleScaffold* m_scaffold;
    QWidget* m_headerArea = nullptr;  // the header and its divider, hidden with the sets
    QStackedLayout* m_stack;
    ui::EmptyState* m_empty;
    ui::ModuleHeader* m_header;
    ui::ThemedLabel* m_message;
    DuplicateGroupList* m_list;
    QString m_headerSubtitle;
    QPointer<ui::ConfirmationSheet> m_confirmation;
};

}  // namespace tolm::screens
