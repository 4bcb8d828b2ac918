#pragma once
// One category of the normal mode's checklist: tick box, name and grade,
// note, total and item count, washed in the accent while ticked. A click
// anywhere on it flips the category in the clean-up model's ticks. While running
// programs hold some of its items it says which program to quit; while they
// hold all of them it is held back: faded, its tick off and disabled. Main
// thread only.

#include <QString>
#include <QWidget>

#include "model/DevCleanupModel.h"

class QCheckBox;

namespace tolm::ui {
class SafetyBadge;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class CategoryRow : public QWidget {
public:
    CategoryRow(const model::DevCleanupModel::Group& group, model::DevCleanupModel& cleanup, QWidget* parent = nullptr);

    const QString& id() const { return m_id; }
    QCheckBox* box() const { return m_box; }
    QString name() const;
    QString sizeText() const;
    QString countText() const;
    ui::SafetyBadge* badge() const { return m_badge; }
    bool ticked() const { return m_ticked; }

    // New figures for the same category, its tick, whether it is held back
    // whole, and the programs that hold items of it, named ("Chrome and VS
    // Code"; empty for none).
    void refresh(const model::DevCleanupModel::Group& group, bool ticked, bool heldBack = false,
                 const QString& programs = {});
    bool heldBack() const { return m_heldBack; }
    // "quit Chrome and VS Code to clear" while programs hold items of it;
    // else empty.
    QString heldNote() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A ticked row's wash: the accent, faint.
    QColor tickedWash() const;
    // Tells the badge what lies under it, after a tick or a palette change.
    void updateBadgeGround();

    model::DevCleanupModel& m_cleanup;
    QString m_id;
    bool m_ticked = false;
    bool m_heldBack = false;
    QCheckBox* m_box;
    ui::ThemedLabel* m_name;
    ui::SafetyBadge* m_badge;
    ui::ThemedLabel* m_size;
    ui::ThemedLabel* m_count;
    ui::ThemedLabel* m_held;
};

}  // namespace tolm::screens
