#pragma once
// The Help window's content: the twelve topics listed on the left, the chosen
// one on the right with its badge, title, lead and paragraphs. It needs no
// application model, only the window's palette. Opening it selects the first
// topic. Main thread only.

#include <QUuid>
#include <QWidget>

#include <optional>

class QListWidget;
class QVBoxLayout;

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::ui {
class SymbolTile;
}

namespace tolm::app {

struct HelpTopic;

class HelpView : public QWidget {
public:
    explicit HelpView(QWidget* parent = nullptr);

    const std::optional<QUuid>& selection() const { return m_selection; }
    void setSelection(const std::optional<QUuid>& id);
    // The topic shown: the selected one, else the first.
    const HelpTopic& currentTopic() const;

    QListWidget* topicList() const { return m_list; }
    // The texts shown in the detail pane, top to bottom (for tests).
    QStringList shownTexts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTopic();

    std::optional<QUuid> m_selection;
    QListWidget* m_list = nullptr;
    ui::SymbolTile* m_badge = nullptr;
    ui::ThemedLabel* m_title = nullptr;
    ui::ThemedLabel* m_lead = nullptr;
    QVBoxLayout* m_paragraphs = nullptr;
};

}  // namespace tolm::app
