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
    ThemeRole role() const { return m_role; }
    // A colour that does not follow the palette (white on a tinted fill, a tint).
    void setFixedColor(std::optional<QColor> color);
    // One line, shortened at the given end when it does not fit.
    void setElideMode(Qt::TextElideMode mode);
    // Word-wrapped, at most `lines` lines high; the last one ends in "…" when
    // the text goes on (wrappedLines). 0: no limit. text() keeps the whole text.
    void setMaxLines(int lines);
    // The lines painted at the label's present width (with a line limit).
    QStringList shownLines() const;

    // The colour the text is painted in right now.
    QColor textColor() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(int contentWidth) const;
    int heightOf(int lineCount) const;

    ThemeRole m_role;
    std::optional<QColor> m_fixed;
    Qt::TextElideMode m_elide = Qt::ElideNone;
    int m_maxLines = 0;
};

}  // namespace tolm::ui
