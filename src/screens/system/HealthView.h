#pragma once
// The Health screen: a header, the health grade with its verdict and an
// explanation popover, ring gauges for CPU, memory, disk and battery, the
// description of this computer, shortcuts that improve the grade, and the
// result line of what those shortcuts did. Each view (each visit of the
// screen) reads a HealthModel of its own, so a visit starts with no CPU
// sample and no result line; the readings are taken afresh whenever the view
// shows.
//
// Thread: main thread only. The readings refresh every 2 seconds while the
// view is visible (and once when it shows), never while it is hidden. The
// administrator actions run through the maintenance model shared with the
// Tune screen (an action started there shows busy here, its answer only
// there); leaving the screen does not stop them.

#include <QWidget>

#include <functional>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "model/HealthModel.h"
#include "model/Screen.h"

class QAbstractButton;
class QFrame;
class QGridLayout;
class QLabel;
class QTimer;

namespace tolm::model {
class AppModel;
}

namespace tolm::ui {
class CapsuleButton;
class FadingLabel;
class GlowMark;
class Popover;
class ModuleProgressBar;
class RingGauge;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class HealthGradeScale;

class HealthView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMilliseconds = 2000;

    // openHelp opens the Help window on a topic. health must outlive the view.
    HealthView(model::AppModel& app, model::HealthModel& health, std::function<void(model::Screen)> openHelp,
               QWidget* parent = nullptr);
    // With a HealthModel of the view's own over these readers.
    HealthView(model::AppModel& app, model::HealthModel::Backend readings, std::function<void(model::Screen)> openHelp,
               QWidget* parent = nullptr);
    // This machine's readings; Help opens in its window.
    HealthView(model::AppModel& app, QWidget* parent = nullptr);

    model::HealthModel& model() const { return *m_model; }
    QTimer* refreshTimer() const { return m_timer; }

    // For tests: the widgets the user sees.
    ui::FadingLabel* gradeLine() const { return m_grade; }
    ui::ThemedLabel* verdictLine() const { return m_verdict; }
    QAbstractButton* infoButton() const { return m_info; }
    ui::Popover* popover() const { return m_popover; }
    QAbstractButton* learnMoreButton() const { return m_learnMore; }
    HealthGradeScale* gradeScale() const { return m_scale; }
    // The gauges shown, in grid order.
    std::vector<ui::RingGauge*> shownGauges() const;
    ui::RingGauge* cpuGauge() const { return m_cpu; }
    ui::RingGauge* memoryGauge() const { return m_memoryGauge; }
    ui::RingGauge* diskGauge() const { return m_disk; }
    ui::RingGauge* batteryGauge() const { return m_battery; }
    // The five Improve buttons in order.
    const std::vector<ui::CapsuleButton*>& improveButtons() const { return m_buttons; }
    ui::ModuleProgressBar* progressBar() const { return m_progress; }
    ui::ThemedLabel* resultLine() const { return m_result; }
    // The "This computer" values, top to bottom.
    QStringList specValues() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildScoreCard();
    QWidget* buildVitals();
    QWidget* buildThisComputer();
    QWidget* buildImprove();
    void buildPopover();
    void showReadings();
    void showGrade();
    void showImprove();
    // A command's output in the result line, its first two lines.
    void showResult();
    // What the quick clean-up started here did, in the result line, whole.
    void showQuickClean(const std::vector<engine::Cleaner::Record>& records);
    void layOutGauges();
    void togglePopover();

    model::AppModel& m_app;
    model::HealthModel* m_model;
    std::function<void(model::Screen)> m_openHelp;
    QTimer* m_timer;

    ui::FadingLabel* m_grade = nullptr;
    ui::ThemedLabel* m_verdict = nullptr;
    QAbstractButton* m_info = nullptr;
    ui::GlowMark* m_heart = nullptr;
    ui::Popover* m_popover = nullptr;
    QAbstractButton* m_learnMore = nullptr;
    HealthGradeScale* m_scale = nullptr;

    QWidget* m_vitals = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_columns = 0;
    std::vector<ui::RingGauge*> m_laidOut;
    ui::RingGauge* m_cpu = nullptr;
    ui::RingGauge* m_memoryGauge = nullptr;
    ui::RingGauge* m_disk = nullptr;
    ui::RingGauge* m_battery = nullptr;

    std::vector<ui::ThemedLabel*> m_specs;
    std::vector<ui::CapsuleButton*> m_buttons;
    ui::ModuleProgressBar* m_progress = nullptr;
    ui::ThemedLabel* m_result = nullptr;
};

}  // namespace tolm::screens
