#pragma once
// A sheet: a window-modal dialog of fixed size over `window`, holding one
// view, opened with open() so the event loop never nests. The dialog takes
// the window's palette (palettes do not flow into dialogs by themselves) and
// deletes itself once closed. Main thread only.

#include <QSize>

class QDialog;
class QWidget;

namespace tolm::app {

QDialog* openSheet(QWidget* window, QWidget* content, QSize size);

}  // namespace tolm::app
