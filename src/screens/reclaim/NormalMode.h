#pragma once
// The Reclaim screen's normal mode: a checklist of the categories the survey
// found beside a bubble map of the same categories, and a bottom bar with the
// safety legend, its explanation, a summary of what is ticked and "Review &
// Clean". Ticks are whole categories (every item of every age) and live in
// the clean-up model, which is all this mode talks to. The category rows are widgets: the table has 23
// categories at most. Main thread only.

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <vector>

class QMenu;
class QVBoxLayout;

namespace tolm::ui {
class BubbleChart;
class CapsuleButton;
class PlainButton;
class SymbolButton;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::model {
class DevCleanupModel;
}

namespace tolm::screens {

class CategoryRow;

class NormalMode : public QWidget {
    Q_OBJECT
public:
    explicit NormalMode(model::DevCleanupModel& cleanup, QWidget* parent = nullptr);

    // Reads the survey's items and the ticks again.
    void refresh();

    const std::vector<CategoryRow*>& rows() const { return m_rows; }
    ui::BubbleChart* chart() const { return m_chart; }
    ui::PlainButton* selectButton() const { return m_select; }
    QMenu* selectMenu() const { return m_menu; }
    ui::ThemedLabel* summaryLabel() const { return m_summary; }
    ui::CapsuleButton* reviewButton() const { return m_review; }
    QWidget* infoButton() const;
    // The safety explanation, while shown.
    QFrame* popover() const { return m_popover; }
    void toggleSafetyInfo();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildBottomBar();
    void rebuildRows();
    void followTicks();

    model::DevCleanupModel& m_cleanup;
    QVBoxLayout* m_rowsLayout = nullptr;
    std::vector<CategoryRow*> m_rows;
    QStringList m_rowIDs;
    ui::BubbleChart* m_chart = nullptr;
    ui::PlainButton* m_select = nullptr;
    QMenu* m_menu = nullptr;
    ui::ThemedLabel* m_summary = nullptr;
    ui::CapsuleButton* m_review = nullptr;
    ui::SymbolButton* m_info = nullptr;
    QPointer<QFrame> m_popover;
};

}  // namespace tolm::screens
