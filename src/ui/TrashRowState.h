#pragma once
// What the Trash row shows for a given set of Trash figures: whether it is
// there at all, its subtitle, its figure and its button. Pure, any thread.

#include <QString>

#include <cstdint>

namespace tolm::ui {

// The application model's Trash figures, as the row reads them.
struct TrashFigures {
    std::int64_t bytes = 0;
    bool accessible = true;
    bool loading = false;
    bool emptying = false;
    bool complete = true;  // false: part of the Trash could not be read, bytes is short
};

enum class TrashFigure { none, spinner, size };
enum class TrashButton { none, empty, openFolder };

struct TrashRowState {
    QString subtitle;  // shown as it stands
    TrashFigure figure = TrashFigure::none;
    TrashButton button = TrashButton::none;
};

// A measurement runs and no figure is known yet.
bool isReadingTrash(const TrashFigures& figures);

// False only for a readable, empty Trash when the embedder did not ask to
// keep the row on screen; a hidden row asks for no measurement.
bool trashRowVisible(const TrashFigures& figures, bool showWhenEmpty);

// Subtitle, figure and button: the first rule that applies wins, emptying
// before reading before unreadable before the size.
TrashRowState trashRowState(const TrashFigures& figures);

// The size as the row and its question show it: "at least …" when it may be
// short.
QString trashSizeText(const TrashFigures& figures);

}  // namespace tolm::ui
