#pragma once
// The Tune screen, in the module frame: before the first check its idle hero
// with "Check this computer"; afterwards the memory card (pressure, usage
// bar, figures, "Free up RAM"), the maintenance card ("Flush DNS cache",
// "Refresh memory"), the programs that start at log-in or with the system
// with search, ticks and removal of the user's own entries. The last
// administrator command's result shows in the card of its button; why
// entries could not be removed shows under the list they stayed in. Entries
// on their way to the Trash show busy until their outcome is in. All
// state is the application's TuneModel, so it outlasts the screen.
//
// Thread: main thread only; the administrator commands run in the background.

#include <QWidget>

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace tolm::model {
class AppModel;
class TuneModel;
}  // namespace tolm::model

namespace tolm::ui {
class CapsuleButton;
class Eyebrow;
class ModuleScaffold;
class PlainButton;
class ShareBar;
class StatBlock;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class TuneAgentRow;

class TuneView : public QWidget {
    Q_OBJECT
public:
    explicit TuneView(model::AppModel& app, QWidget* parent = nullptr);

    ui::ModuleScaffold* scaffold() const { return m_scaffold; }
    // For tests: what the user sees and presses.
    ui::ThemedLabel* pressureLabel() const { return m_pressure; }
    ui::ShareBar* usageBar() const { return m_bar; }
    ui::CapsuleButton* freeUpRAMButton() const { return m_freeRAM; }
    ui::CapsuleButton* flushDNSButton() const { return m_flushDNS; }
    ui::CapsuleButton* refreshMemoryButton() const { return m_refreshMemory; }
    ui::Eyebrow* itemsHeading() const { return m_itemsHeading; }
    ui::PlainButton* allButton() const { return m_all; }
    ui::PlainButton* noneButton() const { return m_none; }
    QLineEdit* searchField() const { return m_search; }
    ui::ThemedLabel* nothingHere() const { return m_nothing; }
    const std::vector<TuneAgentRow*>& rows() const { return m_rows; }
    QWidget* removeRow() const { return m_removeRow; }
    ui::CapsuleButton* removeButton() const { return m_remove; }
    // Why entries of the last removal stayed, under the list; hidden when
    // everything moved.
    ui::ThemedLabel* removalMessage() const { return m_removalMessage; }
    // The last command's output, in the card of the button that ran it.
    ui::ThemedLabel* resultLine() const { return m_resultBesideMemory ? m_memoryResult : m_result; }
    std::vector<ui::StatBlock*> figures() const { return {m_used, m_free, m_total}; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildPage();
    QWidget* buildMemoryCard();
    QWidget* buildMaintenanceCard();
    QWidget* buildItemsCard();
    void showPhase();
    void showMemory();
    void showBusy();
    void showAgents();
    void showTicks();
    void showRemoving();
    void showResult();
    void showRemovalMessage();
    // A result line, hidden until a command has something to say.
    static ui::ThemedLabel* resultLabel();
    void applyTints();

    model::AppModel& m_app;
    model::TuneModel& m_tune;
    ui::ModuleScaffold* m_scaffold;

    ui::ThemedLabel* m_pressure = nullptr;
    ui::ShareBar* m_bar = nullptr;
    ui::StatBlock* m_used = nullptr;
    ui::StatBlock* m_free = nullptr;
    ui::StatBlock* m_total = nullptr;
    ui::CapsuleButton* m_freeRAM = nullptr;
    ui::CapsuleButton* m_flushDNS = nullptr;
    ui::CapsuleButton* m_refreshMemory = nullptr;
    ui::Eyebrow* m_itemsHeading = nullptr;
    ui::PlainButton* m_all = nullptr;
    ui::PlainButton* m_none = nullptr;
    QLineEdit* m_search = nullptr;
    ui::ThemedLabel* m_nothing = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<TuneAgentRow*> m_rows;
    QWidget* m_removeRow = nullptr;
    ui::CapsuleButton* m_remove = nullptr;
    ui::ThemedLabel* m_removalMessage = nullptr;
    ui::ThemedLabel* m_result = nullptr;        // under "Flush DNS cache"
    ui::ThemedLabel* m_memoryResult = nullptr;  // under "Free up RAM"
    bool m_resultBesideMemory = false;
};

}  // namespace tolm::screens
