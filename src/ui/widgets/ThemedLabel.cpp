/*
 * A QLabel whose text colour is taken from a fixed colour or a role at each paint, then passed
 * through readableText against the theme. paintEvent chooses among three text modes: eliding to
 * one line, wrapping to at most m_maxLines lines through wrappedLines, or QLabel's own wrap. The
 * size and height methods follow the line-limit mode through linesAt and heightOf and fall back to
 * QLabel when there is no limit.
 */
#include "ui/widgets/ThemedLabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "ui/Contrast.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLines.h"

namespace tolm::ui {

// Maps each role to its theme field; the return after the switch covers a value outside the listed
// roles.
QColor roleColor(const TolmTheme& theme, ThemeRole role) {
    switch (role) {
        case ThemeRole::ink: return theme.ink;
        case ThemeRole::inkSoft: return theme.inkSoft;
        case ThemeRole::accent: return theme.accent;
        case ThemeRole::accentSoft: return theme.accentSoft;
        case ThemeRole::alert: return theme.alert;
    }
    return theme.ink;
}

ThemedLabel::ThemedLabel(const QString& text, const QFont& font, ThemeRole role, QWidget* parent)
    : QLabel(parent), m_role(role) {
    // PlainText is set before the text, so the first setText is never read as markup.
    setTextFormat(Qt::PlainText);
    setFont(font);
    setText(text);
}

void ThemedLabel::setRole(ThemeRole role) {
    m_role = role;
    update();
}

void ThemedLabel::setFixedColor(std::optional<QColor> color) {
    m_fixed = color;
    update();
}

void ThemedLabel::setElideMode(Qt::TextElideMode mode) {
    m_elide = mode;
    if (mode != Qt::ElideNone) {
        setWordWrap(false);
        // The label may be narrower than its text; the paint shortens it.
        setMinimumWidth(0);
        // An Ignored horizontal policy lets layouts give the label less width than its text needs;
        // the text is then shortened at paint time.
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    }
    update();
}

void ThemedLabel::setMaxLines(int lines) {
    // A negative count clamps to 0, which means no limit.
    m_maxLines = std::max(lines, 0);
    if (m_maxLines > 0) {
        setWordWrap(true);
        // Dropping the minimum width lets wrapping narrow the label.
        setMinimumWidth(0);
    }
    // updateGeometry tells the layout that the size hints, which depend on the line limit, have
    // changed.
    updateGeometry();
    update();
}

QStringList ThemedLabel::linesAt(int contentWidth) const {
    return wrappedLines(text(), font(), contentWidth, m_maxLines);
}

QStringList ThemedLabel::shownLines() const {
    if (m_maxLines > 0) return linesAt(contentsRect().width());
    // Without a limit these are the text's own newline-separated lines, not wrapped ones.
    return text().split(QLatin1Char('\n'));
}

int ThemedLabel::heightOf(int lineCount) const {
    const QMargins margins = contentsMargins();
    // Lines times the font's line spacing plus vertical margins: 3 lines at 16 px spacing with 2
    // px margins top and bottom give 52 px.
    return lineCount * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

int ThemedLabel::heightForWidth(int width) const {
    if (m_maxLines <= 0) return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // The wrap width leaves out the horizontal margins, matching the contentsRect width paintEvent
    // wraps at.
    return heightOf(static_cast<int>(linesAt(width - margins.left() - margins.right()).size()));
}

QSize ThemedLabel::sizeHint() const {
    if (m_maxLines <= 0) return QLabel::sizeHint();
    // Keeps QLabel's preferred width and takes the height from wrapping at that width.
    const int width = QLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize ThemedLabel::minimumSizeHint() const {
    if (m_maxLines <= 0) return QLabel::minimumSizeHint();
    // Narrow or wide, the label is never taller than its line limit.
    return {QLabel::minimumSizeHint().width(), heightOf(text().isEmpty() ? 0 : 1)};
}

QColor ThemedLabel::textColor() const {
    // A tint or the accent is deepened (lifted, when dark) only as far as it
    // takes to read on the window's grounds.
    const TolmTheme theme = themeOf(this);
    return readableText(m_fixed ? *m_fixed : roleColor(theme, m_role), theme);
}

void ThemedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, textColor());
    const QRect area = contentsRect();
    QString shown = text();
    int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
    // Elision wins over the line limit, and the limit wins over QLabel's wrap flag, because the
    // limited lines are already broken.
    if (m_elide != Qt::ElideNone) {
        shown = fontMetrics().elidedText(shown, m_elide, area.width());
    } else if (m_maxLines > 0) {
        shown = linesAt(area.width()).join(QLatin1Char('\n'));
    } else if (wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    // A copy of the palette with WindowText replaced lets the style draw in the computed colour
    // without changing the widget's own palette.
    style()->drawItemText(&painter, area, flags, pal, true, shown, QPalette::WindowText);
}

}  // namespace tolm::ui
