#include "ui/WrappedLines.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace tolm::ui {
namespace {

constexpr QChar kEllipsis(0x2026);

QString withoutTrailingBlanks(QString line) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    return line;
}

}  // namespace

QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    // Tool output ends in a line break that starts no line of its own.
    const QString trimmed = withoutTrailingBlanks(text);
    if (trimmed.isEmpty()) return lines;
    maxLines = std::max(maxLines, 1);
    width = std::max(width, 1);
    const QFontMetrics metrics(font);
    const QStringList paragraphs = trimmed.split(QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        if (paragraph.isEmpty()) {
            if (lines.size() == maxLines) {
                lines.back() = metrics.elidedText(lines.back() + kEllipsis, Qt::ElideRight, width);
                return lines;
            }
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int lastStart = -1;  // where the last kept line starts in this paragraph
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == maxLines) {
                layout.endLayout();
                // A wrapped line runs on: the last kept line shows as much of
                // it as fits. A new paragraph: the last line just says more follows.
                const QString last =
                    lastStart >= 0 ? paragraph.mid(lastStart) : withoutTrailingBlanks(lines.back()) + kEllipsis;
                lines.back() = metrics.elidedText(last, Qt::ElideRight, width);
                return lines;
            }
            lastStart = line.textStart();
            lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

}  // namespace tolm::ui
