#pragma once
// A list of painted card rows on a module's tinted page (the largest files,
// the applications, the duplicate sets): nothing selected or edited in
// place, scrolled by the pixel, no frame, rows laid out again as the width
// changes, and the page showing through between and around the rows. The
// scroll bar is the application style's slim one. Main thread only.

class QListView;

namespace tolm::ui {

// scrollStep: pixels per wheel or arrow step. The list keeps its margins
// around the rows itself (setViewportMargins is its own).
void setUpCardList(QListView& list, int scrollStep);

}  // namespace tolm::ui
