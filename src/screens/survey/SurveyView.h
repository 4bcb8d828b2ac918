#pragma once
// The home screen: the machine's header, the large scan button with what the
// survey phase calls for below it (an introduction and four shortcut pills;
// the running survey's count, folder and "cancel"; a hint once finished)
// and, after a finished survey, the results: the reclaim summary, the storage
// card, the four finding cards, the trends card and the largest files.
//
// It keeps nothing of its own but whether the folder-changes sheet is open;
// everything shown is read from the application model. A running survey's
// counters are read by a timer at kRefreshMs, never per model update, so the
// window redraws at a human rate however fast the survey goes. The results
// are rebuilt once per batch of model changes. Main thread only.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "model/AppModel.h"
#include "model/Screen.h"
#include "screens/survey/ChangesSheet.h"
#include "screens/survey/SurveyFigures.h"
#include "ui/TolmTheme.h"

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace tolm::ui {
class FeaturePill;
}

namespace tolm::ui {
class Card;
class DeviceHeader;
class ModuleCard;
class NumericLabel;
class ScanButton;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

// The scan action shared by the survey screens: starts a survey (ignored by
// the model while one runs) and does nothing else.
void runSurveyAction(model::AppModel& app);

class SurveyView : public QWidget {
    Q_OBJECT
public:
    // How often the running survey's figures are redrawn (about 15 times a second).
    inline static constexpr int kRefreshMs = 66;
    inline static constexpr int kMaxColumnWidth = 880;

    struct Feature {
        std::string symbol;
        QString label;
        model::Screen screen;
    };
    static const std::vector<Feature>& features();

    explicit SurveyView(model::AppModel& app, QWidget* parent = nullptr);
    ~SurveyView() override;

    // --- what the user sees (for tests and screenshots) ---
    ui::ScanButton* scanButton() const { return m_scanButton; }
    const QList<ui::FeaturePill*>& featurePills() const { return m_pills; }
    QWidget* idleIntro() const { return m_idle; }
    QWidget* scanProgress() const { return m_progress; }
    QWidget* finishedHint() const { return m_hint; }
    // The line naming scan roots that are missing or not folders.
    ui::ThemedLabel* rootProblems() const { return m_rootProblems; }
    QString itemsText() const;
    QString pathText() const;
    QAbstractButton* cancelButton() const { return m_cancel; }
    // The results section, null unless the phase is finished.
    QWidget* results() const { return m_results; }
    // Children of the results by name: "reclaimSummaryCard", "storageCard",
    // "findingsGrid", "trendsCard", "largestFilesCard"; null when absent.
    QWidget* resultsPart(const QString& name) const;
    QList<ui::ModuleCard*> findingCards() const;
    // Texts of the summary card, top to bottom.
    QStringList summaryTexts() const;
    QAbstractButton* changesButton() const;

    // Whether the folder-changes sheet is open, and the sheet itself.
    bool showChanges() const { return m_sheet != nullptr; }
    ChangesSheet* changesSheet() const { return m_sheet; }
    // Opens the sheet with the model's folder changes (empty when there are none).
    void openChanges();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncPhase();
    void showRootProblems();
    void refreshProgress();
    void scheduleResults();
    void rebuildResults();
    void showBuiltResults();
    QWidget* buildResults();
    // How long after the view is first shown its results are warmed up: after
    // the window's first paint and the scan button's own warm-up.
    static constexpr int kResultsWarmUpDelayMs = 300;
    void warmUpResults();
    void warmUpSection(QWidget* sample, int index);

    // The results' parts (built anew on each rebuild).
    QWidget* buildSummaryCard();
    QWidget* buildStorageCard();
    QWidget* buildFindings();
    QWidget* buildTrendsCard();
    QHBoxLayout* buildTrendRow(const Trend& trend, const ui::TolmTheme& theme);
    QWidget* buildLargestFilesCard();

    model::AppModel& m_app;
    QVBoxLayout* m_column = nullptr;
    ui::DeviceHeader* m_header = nullptr;
    ui::ScanButton* m_scanButton = nullptr;
    QWidget* m_idle = nullptr;
    QList<ui::FeaturePill*> m_pills;
    QWidget* m_progress = nullptr;
    ui::NumericLabel* m_items = nullptr;
    ui::ThemedLabel* m_path = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QWidget* m_hint = nullptr;
    ui::ThemedLabel* m_rootProblems = nullptr;
    QWidget* m_results = nullptr;
    // Results built but not yet shown: they replace m_results on the next
    // turn of the event loop.
    QWidget* m_builtResults = nullptr;
    QTimer m_ticker;
    QTimer m_resultsTimer;
    QTimer m_showResultsTimer;
    bool m_resultsWarmedUp = false;
    QPointer<ChangesSheet> m_sheet;
    // The figures last drawn, so a tick with nothing new draws nothing.
    qint64 m_shownItems = -1;
    QString m_shownPath;
};

}  // namespace tolm::screens
