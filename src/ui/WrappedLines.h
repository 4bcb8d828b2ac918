#pragma once
// Text wrapped into at most a given number of lines, for result lines that
// must keep to their height whatever a tool prints. Main thread only (fonts).

#include <QFont>
#include <QString>
#include <QStringList>

namespace tolm::ui {

// The lines `text` takes at `width` pixels in `font`: each "\n" starts a
// line, a line too long wraps at a word (or, for a word longer than the
// width, anywhere). When more than maxLines would be needed, the first
// maxLines are kept and the last of them ends in "…", so no line is lost
// without a sign. Trailing blanks of a line, and of the whole text (the
// line break tool output ends in), are dropped. Blank text gives no line;
// maxLines below 1 counts as 1.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines);

}  // namespace tolm::ui
