#pragma once
// What the Clutter screen shows once a survey has finished: the header with
// the order picker and the type chips, a divider and the list of files; or,
// when the survey found no large files, the "Nothing heavy" empty state.
// Holds the screen's view state (type filter and order), shows the files its
// owner says are on their way to the Trash, and asks its owner to reveal or
// trash a file. Main thread only.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/FileType.h"
#include "engine/common/TypeTally.h"
#include "engine/survey/LargeFile.h"
#include "ui/widgets/CardList.h"

class QMenu;
class QStackedLayout;
class QVBoxLayout;

namespace tolm::ui {
class EmptyState;
class FilterChip;
class SegmentedControl;
}  // namespace tolm::ui

namespace tolm::ui {
class FlowRow;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class LargeFileList;

// The line under the title: which files the list holds, in which order.
QString clutterSubtitle(bool byAge);

class ClutterContent : public QWidget {
    Q_OBJECT
public:
    using TypeBreakdown = std::vector<std::pair<engine::FileType, engine::TypeTally>>;

    explicit ClutterContent(QWidget* parent = nullptr);

    // The survey's largest files (largest first) and its totals by type
    // (largest first); keeps the filter and the order.
    void setSurvey(std::vector<engine::LargeFile> topFiles, TypeBreakdown breakdown);

    std::optional<engine::FileType> typeFilter() const { return m_typeFilter; }
    void setTypeFilter(std::optional<engine::FileType> type);
    bool sortByAge() const { return m_sortByAge; }
    // Also clears the notice: it spoke of the list in its other order.
    void setSortByAge(bool byAge);

    // A one-line notice under the chips (plain text, alert colour); empty hides it.
    void setNotice(const QString& text);
    QString notice() const;
    bool noticeVisible() const;

    // The files (by path) on their way out, all of them, each with how it
    // goes (to the Trash or for good): their rows show busy and their menus'
    // "Move to Trash" is disabled. The marks outlive a new list, and a path
    // no row shows keeps its mark for when a filter shows it again.
    void setBusy(ui::CardList::BusyKeys paths);
    bool isBusy(const std::string& path) const { return busyPaths().count(path) != 0; }
    const ui::CardList::BusyKeys& busyPaths() const;

    // Whether a file's menu offers "Move to Trash"; every file when unset.
    void setTrashable(std::function<bool(const std::string&)> trashable) { m_trashable = std::move(trashable); }

    // Opens the menu of the list's row `row` at `globalPos` and returns it
    // (it deletes itself once closed); null for a row out of range.
    QMenu* openRowMenu(int row, QPoint globalPos);

    // Parts, for the screen's tests.
    LargeFileList* list() const { return m_list; }
    ui::SegmentedControl* orderPicker() const { return m_order; }
    QString subtitle() const;
    QList<ui::FilterChip*> chips() const;
    ui::EmptyState* emptyState() const { return m_empty; }
    bool showsEmptyState() const;

signals:
    void revealRequested(const engine::LargeFile& file);
    void trashRequested(const engine::LargeFile& file);

private:
    void rebuildChips();
    void refreshList();

    std::vector<engine::LargeFile> m_topFiles;
    TypeBreakdown m_breakdown;
    std::optional<engine::FileType> m_typeFilter;
    bool m_sortByAge = false;

    QStackedLayout* m_stack;
    ui::EmptyState* m_empty;
    ui::SegmentedControl* m_order;
    ui::ThemedLabel* m_subtitle;
    QWidget* m_chipHost;
    ui::FlowRow* m_chipRow;
    ui::ThemedLabel* m_notice;
    std::function<bool(const std::string&)> m_trashable;
    LargeFileList* m_list;
    // The chips' types, in chip order, to tell whether a rebuild is needed.
    std::vector<std::pair<std::optional<engine::FileType>, qint64>> m_chipKeys;
};

}  // namespace tolm::screens
