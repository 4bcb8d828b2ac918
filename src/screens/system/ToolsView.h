#pragma once
// The Tools overview: a page listing every tool of the application as a card
// (the screen's symbol tile, title and one sentence), two to a row, both
// cards of a row as tall as the taller. Informational only: the cards take no
// clicks. No state, no work. Main thread only.

#include <QWidget>

namespace tolm::screens {

class ToolsView final : public QWidget {
public:
    explicit ToolsView(QWidget* parent = nullptr);

    // The opacity of the glow at the top edge in the palette shown.
    static double glowOpacity(bool isDark) { return isDark ? 0.15 : 0.10; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tolm::screens
