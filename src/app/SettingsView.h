#pragma once
// The settings form: the folders a survey walks, the clean-up defaults, the
// theme, and a button that starts a survey. Every control shows and writes
// the AppModel at once and keeps no copy, so the Settings window and the main
// window's Settings screen always agree. Adding or removing a folder starts a
// survey (ignored by the model while one runs); no other edit starts anything.
//
// A folder that is, or lies inside, a folder already in the list (also under
// another path, such as a bind mount) is refused, with a note saying which
// one it overlaps: overlapping folders would be walked twice and their files
// counted twice. A folder that holds folders in the list takes their place.
// Main thread only.

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "app/FolderChooser.h"
#include "model/ScanRootOverlap.h"

class QAbstractButton;
class QVBoxLayout;

namespace tolm::ui {
class PlainButton;
class SegmentedControl;
class ToggleSwitch;
}  // namespace tolm::ui

namespace tolm::model {
class AppModel;
}

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::app {

// "Age filter default: all" for 0, "Age filter default: 14 days" otherwise.
QString ageFilterLabel(qint64 days);

// Why `candidate` is not added, for the note under the folder list; empty
// when it does not overlap.
QString overlapNote(const model::RootConflict& conflict, const std::string& candidate);

class SettingsView : public QWidget {
public:
    static constexpr int kMaxAgeDays = 365;
    // The width of the Settings window.
    static constexpr int kPreferredWidth = 460;

    explicit SettingsView(model::AppModel& app, FolderChooser chooser = chooseFolderWithDialog,
                          QWidget* parent = nullptr);

    // kPreferredWidth wide and tall enough to show every row without
    // scrolling (at most nine tenths of the screen's height); follows the
    // rows and the note as they come and go.
    QSize sizeHint() const override;

    // "Add folder…": asks for a folder; appends it and starts a survey unless
    // the user cancelled or it overlaps a folder in the list.
    void addScanRoot();
    // A row's remove button: removes every entry equal to `root`, then
    // starts a survey.
    void removeScanRoot(const std::string& root);

    // What the form shows (for tests).
    QStringList shownRoots() const;
    int removeButtonCount() const;
    QString ageText() const;
    QString noteText() const;
    bool noteShown() const;
    // Whether the note is drawn as an alert (a folder refused) rather than
    // as information (a folder that took others' place).
    bool noteIsAlert() const;
    ui::PlainButton* addButton() const { return m_add; }
    ui::PlainButton* rescanButton() const { return m_rescan; }
    QAbstractButton* ageDownButton() const { return m_ageDown; }
    QAbstractButton* ageUpButton() const { return m_ageUp; }
    ui::ToggleSwitch* hardDeleteToggle() const { return m_hardDelete; }
    ui::SegmentedControl* themePicker() const { return m_theme; }

private:
    void rebuildRoots();
    void showAge();
    void showNote(const QString& note, bool alert = true);

    model::AppModel& m_app;
    FolderChooser m_chooser;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_rootRows = nullptr;
    ui::ThemedLabel* m_note = nullptr;
    ui::PlainButton* m_add = nullptr;
    ui::ThemedLabel* m_age = nullptr;
    QAbstractButton* m_ageDown = nullptr;
    QAbstractButton* m_ageUp = nullptr;
    ui::ToggleSwitch* m_hardDelete = nullptr;
    ui::SegmentedControl* m_theme = nullptr;
    ui::PlainButton* m_rescan = nullptr;
};

}  // namespace tolm::app
