#pragma once
// A plain-text label that takes its colour from the window's palette at paint
// time, so an appearance switch needs only a repaint. Outside text (file names,
// tool output) is never read as markup. Main thread only.

#include <QLabel>

#include <optional>

#include "ui/TolmTheme.h"

namespace tolm::ui {

// Palette colours a text can take; `ink` is the default foreground.
enum class ThemeRole { ink, inkSoft, accent, accentSoft, alert };

QColor roleColor(const TolmTheme& theme, ThemeRole role);

class ThemedLabel : public QLabel {
public:
    explicit ThemedLabel(const QString& text = {}, const QFont& font = {}, ThemeRole role = ThemeRole::ink,
                         QWidget* parent = nullptr);

    void setRole(ThemeRole role);
    // A colour that does not follow the palette (white on a tinted fill, a tint).
    void setFixedColor(std::optional<QColor> color);
    // One line, shortened at the given end when it does not fit.
    void setElideMode(Qt::TextElideMode mode);

    // The colour the text is painted in right now.
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeRole m_role;
    std::optional<QColor> m_fixed;
    Qt::TextElideMode m_elide = Qt::ElideNone;
};

}  // namespace tolm::ui
