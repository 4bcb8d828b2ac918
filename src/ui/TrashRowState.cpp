/*
 * Turns the Trash figures into the row's visibility, subtitle, figure and size text; each function
 * reads only its argument.
 */
#include "ui/TrashRowState.h"

#include "model/FormatBytes.h"

namespace tolm::ui {

bool isReadingTrash(const TrashFigures& figures) { return figures.loading && figures.bytes == 0 && figures.accessible; }

bool trashRowVisible(const TrashFigures& figures, bool showWhenEmpty) {
    // A negative byte count counts as empty here, as it does under the bytes < 1 rule in
    // trashRowState.
    return !(figures.accessible && figures.bytes <= 0 && !showWhenEmpty);
}

TrashRowState trashRowState(const TrashFigures& figures) {
    if (figures.emptying) return {QStringLiteral("emptying the Trash\u2026"), TrashFigure::spinner, TrashButton::none};
    // While a measurement still runs but bytes is already above 0, this rule fails and the size is
    // shown in place of the spinner.
    if (isReadingTrash(figures)) return {QStringLiteral("reading\u2026"), TrashFigure::spinner, TrashButton::none};
    if (!figures.accessible)
        return {QStringLiteral("Tolm can't read the Trash"), TrashFigure::none, TrashButton::openFolder};
    if (figures.bytes < 1) return {QStringLiteral("empty"), TrashFigure::size, TrashButton::none};
    return {QStringLiteral("free it by emptying the Trash"), TrashFigure::size, TrashButton::empty};
}

QString trashSizeText(const TrashFigures& figures) {
    const QString size = model::formatBytes(figures.bytes);
    // An incomplete count puts the "at least" prefix before the formatted size.
    return figures.complete ? size : QStringLiteral("at least %1").arg(size);
}

}  // namespace tolm::ui
