#pragma once
// The Trash row kept in step with the application's Trash figures: it shows
// them as they change, measures when the row comes on screen and empties
// when the user confirms. Main thread only; the row must not outlive
// `figures`.

class QWidget;

namespace tolm::model {
class TrashFigures;
}

namespace tolm::ui {
class TrashBanner;
}

namespace tolm::screens {

// showWhenEmpty: keep the row on screen for a readable, empty Trash.
ui::TrashBanner* makeTrashRow(model::TrashFigures& figures, bool showWhenEmpty, QWidget* parent = nullptr);

}  // namespace tolm::screens
