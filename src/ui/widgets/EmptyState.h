#pragma once
// The empty state shown where a list or a screen has nothing to show: a large
// symbol, a title and a one-paragraph description, centred. It owns its
// texts and its symbol name. The symbol is in the palette's soft ink unless
// given a fixed colour (a screen's tint). Texts are shown as given, never as
// markup. Main thread only.

#include <QWidget>

#include <optional>
#include <string>

namespace tolm::ui {

class SymbolIcon;
class ThemedLabel;

class EmptyState : public QWidget {
public:
    // `description` may be empty (no second line).
    EmptyState(const QString& title, std::string symbol, const QString& description = {}, QWidget* parent = nullptr);

    void setSymbolColor(std::optional<QColor> color);

    QString title() const;
    QString description() const;
    // A new description; empty hides the second line.
    void setDescription(const QString& description);
    const std::string& symbol() const;

private:
    SymbolIcon* m_symbol;
    ThemedLabel* m_title;
    ThemedLabel* m_description;
};

}  // namespace tolm::ui
