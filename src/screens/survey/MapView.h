#pragma once
// The Lens screen: the last survey's folder tree as a drill-down list beside a
// bubble map of the current folder's 16 largest subfolders (the rest in one
// "Other (n)" bubble), ticks kept across levels, and "Review and Remove",
// which shows what will go, asks, and moves the ticked folders to the Trash
// through the application model. Keeps only view state; every node it holds
// is looked up again by path whenever the survey tree changes.
// Main thread only. The checks and the moves run on a background thread
// (AppModel::removeInBackground); meanwhile the folders being moved, by this
// screen or any other removal or clean-up, and the folders holding them show
// as busy rows and bubbles that cannot be ticked, and "Review and Remove"
// waits for this screen's removal to end. The tree, the ticks and the figures change only from
// the outcome: a folder that could not be moved stays listed and ticked, and
// a line under the map says why.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screens/survey/LensState.h"
#include "ui/widgets/ConfirmDestructive.h"

class QAction;
class QLabel;
class QLayout;
class QListView;
class QMenu;

namespace tolm::model {
class AppModel;
}  // namespace tolm::model
namespace tolm::ui {
class BubbleChart;
class CapsuleButton;
class EmptyState;
class PlainButton;
class ModuleScaffold;
class ShareBar;
class ThemedLabel;
struct BubbleSlice;
}  // namespace tolm::ui

namespace tolm::screens {

class ExplanationSheet;
class LensListModel;
class LensRowDelegate;

class MapView : public QWidget {
public:
    explicit MapView(model::AppModel& app, QWidget* parent = nullptr);
    ~MapView() override;

    // --- the controls, for tests and the gallery ---
    ui::ModuleScaffold* scaffold() const { return m_scaffold; }
    ui::PlainButton* startOverButton() const { return m_startOver; }
    ui::PlainButton* backButton() const { return m_back; }
    QListView* listView() const { return m_list; }
    LensListModel* listModel() const { return m_model; }
    ui::BubbleChart* chart() const { return m_chart; }
    ui::PlainButton* selectMenuButton() const { return m_selectButton; }
    QAction* selectAllAction() const { return m_selectAll; }
    QAction* selectNoneAction() const { return m_selectNone; }
    ui::CapsuleButton* reviewButton() const { return m_review; }
    QString titleText() const;
    QString folderLine() const;
    QString selectionText() const;
    // The line saying why the last removal left folders behind; empty when
    // hidden.
    QString messageText() const;
    // Whether the whole content is the empty state (no survey tree).
    bool showsEmptyState() const;
    // Whether the map shows "Nothing to map" in place of bubbles: the shown
    // folder has no subfolder of at least one byte.
    bool showsEmptyMap() const;
    // The line under "Nothing to map": why the listed folders have no
    // bubbles when they all measure 0 bytes; empty otherwise.
    QString emptyMapDescription() const;
    const LensState& state() const { return m_state; }
    int version() const { return m_version; }
    // The open confirmation and explanation sheet, when one is open.
    ui::ConfirmationSheet* reviewDialog() const { return m_reviewDialog; }
    ExplanationSheet* explanationSheet() const { return m_sheet; }

    // --- the view's operations ---
    void drillInto(const NodePtr& node);
    void goBack();
    void startOver();
    void toggleSelection(const NodePtr& node, bool ticked);
    void selectAll();
    void selectNone();
    void showExplanation(const NodePtr& node);
    void handleBubbleTap(const ui::BubbleSlice& slice);
    // The menu of list row `row` at `globalPos` (a right-click, the Menu key):
    // "Open" when the folder has subfolders, "Select" or "Deselect", and
    // "What Is This?". It deletes itself once closed; null for a row out of
    // range.
    QMenu* openRowMenu(int row, QPoint globalPos);
    // Shows the folders that would go, their count and total, and the ones
    // that stay with the reason, and asks. Not while a removal runs.
    void reviewAndRemove();
    // Starts moving the outermost ticked folders but `kept` (the ones the
    // question said stay) to the Trash, and returns at once; nothing while a
    // removal runs. The outcome arrives later on this thread.
    void removeSelected(const std::set<std::string>& kept = {});
    // Whether a removal this view started has not yet come back.
    bool removing() const { return m_state.removing(); }

private:
    // The parts the constructor builds, top to bottom; each builds one.
    QLayout* buildHeader();
    QWidget* buildListColumn();
    QLayout* buildFolderHeader(QWidget* listColumn);
    QLayout* buildSelectRow(QWidget* listColumn);
    QListView* buildList(QWidget* listColumn);
    QWidget* buildMapFrame();
    QWidget* buildMessage();
    QLayout* buildFooter();
    // Follows the model: the removals under way, the tree, the volume and
    // the survey's phase.
    void followApp();
    void treeChanged();
    // Rebuilds the list rows and the map; with rows false only ticks changed.
    void refresh(bool rows);
    // After opening a folder or going up from the keyboard: the list's first row is current.
    void keepKeyboardInList();
    void replaceChart();
    // Takes a removal's outcome: ticks, tree and figures follow it.
    void finishRemoval(const std::vector<engine::RemovalOutcome>& outcomes);
    void showMessage(const QString& text);
    QList<ui::BubbleSlice> bubbleSlices() const;

    model::AppModel& m_app;
    LensState m_state;
    int m_version = 0;
    NodePtr m_shownNode;

    ui::ModuleScaffold* m_scaffold;
    QWidget* m_empty;
    QWidget* m_main;
    ui::PlainButton* m_startOver;
    ui::PlainButton* m_back;
    ui::ThemedLabel* m_title;
    QLabel* m_folderIcon;
    ui::ThemedLabel* m_folderName;
    ui::ThemedLabel* m_folderLine;
    ui::PlainButton* m_selectButton;
    QAction* m_selectAll;
    QAction* m_selectNone;
    QListView* m_list;
    LensListModel* m_model;
    LensRowDelegate* m_delegate;
    QWidget* m_chartFrame;
    ui::EmptyState* m_emptyMap;
    ui::BubbleChart* m_chart = nullptr;
    QWidget* m_usage;
    ui::ThemedLabel* m_usageText;
    ui::ShareBar* m_usageBar;
    ui::ThemedLabel* m_selectionText;
    ui::ThemedLabel* m_message;
    ui::CapsuleButton* m_review;
    QPointer<ui::ConfirmationSheet> m_reviewDialog;
    ExplanationSheet* m_sheet = nullptr;
};

}  // namespace tolm::screens
