#pragma once
// The review sheet every Reclaim clean-up passes through: what will be
// removed and how, the choice of permanent deletion, the clean-up itself (run
// by the Reclaim screen's clean-up in the background), what it gave back, and the offer
// to empty the Trash. The items are fixed when the sheet is built; items a
// running program holds were already left out by the presenter, which passes
// the note that says so. Main thread only.
//
// Phases: review -> cleaning -> done, never back. Closing (Cancel or Escape
// in review) removes nothing; closing after the clean-up ("Keep in Trash",
// "Done") calls onDismiss, then onRescan.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "engine/reclaim/Reclaimable.h"

class QCheckBox;
class QLabel;
class QListView;
class QStackedLayout;

namespace tolm::model {
class CleanupRun;
}

namespace tolm::ui {
class CapsuleButton;
class GlowMark;
class SmallSpinner;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class ReviewListModel;

class DryRunSheet : public QWidget {
    Q_OBJECT
public:
    enum class Phase { review, cleaning, done };

    inline static constexpr int kWidth = 620;
    inline static constexpr int kHeight = 480;

    // hardDeleteDefault: the permanent-deletion box starts ticked (the
    // application's "Delete permanently by default" setting). home: the
    // user's home folder, written "~" in the rows' folder lines and the
    // failure lines.
    DryRunSheet(model::CleanupRun& cleanup, std::vector<engine::Reclaimable> items, const QString& heldBackNote,
                bool hardDeleteDefault, std::string home, QWidget* parent = nullptr);

    // Closes the sheet (the presenter closes the dialog and clears showDryRun).
    std::function<void()> onDismiss;
    // Starts a new survey; called after onDismiss when the clean-up ran.
    std::function<void()> onRescan;

    Phase phase() const { return m_phase; }
    bool hardDelete() const;
    bool trashEmptied() const { return m_trashEmptied; }
    const std::vector<engine::Reclaimable>& items() const;

    // The parts, for the presenter and tests.
    QListView* list() const { return m_list; }
    QCheckBox* hardDeleteBox() const { return m_hardDeleteBox; }
    ui::CapsuleButton* cancelButton() const { return m_cancel; }
    ui::CapsuleButton* confirmButton() const { return m_confirm; }
    ui::CapsuleButton* keepButton() const { return m_keep; }
    ui::CapsuleButton* emptyButton() const { return m_empty; }
    ui::CapsuleButton* doneButton() const { return m_done; }
    QString countsText() const;
    QString heldBackText() const;
    QString headline() const;
    QString summary() const;
    QString explanation() const;
    QString failureText() const;

    // Cancel in review (also Escape): closes without removing anything. In
    // the other phases it does nothing.
    void cancel();

signals:
    void phaseChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildReview(const QString& heldBackNote);
    QWidget* buildDone();
    void setPhase(Phase phase);
    void followHardDelete();
    void confirm();
    void startEmptying();
    void showDone();
    void finish();

    model::CleanupRun& m_cleanup;
    ReviewListModel* m_items;
    std::string m_home;
    Phase m_phase = Phase::review;
    bool m_cleaningStarted = false;
    bool m_cleanedHardDelete = false;
    bool m_emptyingStarted = false;
    bool m_trashEmptied = false;

    QStackedLayout* m_faces = nullptr;
    QListView* m_list = nullptr;
    ui::ThemedLabel* m_counts = nullptr;
    ui::ThemedLabel* m_heldBack = nullptr;
    QCheckBox* m_hardDeleteBox = nullptr;
    ui::CapsuleButton* m_cancel = nullptr;
    ui::CapsuleButton* m_confirm = nullptr;
    ui::SmallSpinner* m_spinner = nullptr;
    ui::ThemedLabel* m_cleaningLabel = nullptr;

    ui::GlowMark* m_mark = nullptr;
    ui::ThemedLabel* m_headline = nullptr;
    ui::ThemedLabel* m_summary = nullptr;
    ui::ThemedLabel* m_explanation = nullptr;
    ui::ThemedLabel* m_failures = nullptr;
    ui::CapsuleButton* m_keep = nullptr;
    ui::CapsuleButton* m_empty = nullptr;
    ui::SmallSpinner* m_emptySpinner = nullptr;
    ui::CapsuleButton* m_done = nullptr;
};

}  // namespace tolm::screens
