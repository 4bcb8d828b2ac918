#pragma once
// Offscreen grabs of views, written as PNGs under the build folder
// (<test binary's folder>/screenshots/NAME.png) for people to look at.

#include <QString>

class QWidget;

namespace tolm::test {

// Lays out and grabs `widget` (a window or a dialog); returns the file path,
// or an empty string when the PNG could not be written.
QString saveScreenshot(QWidget* widget, const QString& name);

}  // namespace tolm::test
