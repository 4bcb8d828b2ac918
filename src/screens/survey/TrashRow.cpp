/*
 * Creates a Trash banner from a snapshot of the model's Trash figures and keeps it in step. Each
 * of the five change signals sends a fresh snapshot, and the banner's measure and empty requests
 * call back into the figures.
 */
#include "screens/survey/TrashRow.h"

#include "model/TrashFigures.h"
#include "ui/widgets/TrashBanner.h"

namespace tolm::screens {
namespace {

ui::TrashFigures valuesOf(const model::TrashFigures& figures) {
    // The values are listed in the order of the banner's TrashFigures aggregate, so this order
    // must follow that type's members.
    return {figures.bytes(), figures.accessible(), figures.loading(), figures.emptying(), figures.complete()};
}

}  // namespace

ui::TrashBanner* makeTrashRow(model::TrashFigures& figures, bool showWhenEmpty, QWidget* parent) {
    auto* row = new ui::TrashBanner(valuesOf(figures), showWhenEmpty, parent);
    // The lambda holds figures by reference, which is why the row must not outlive them. Using the
    // row as the context object drops these connections when the row is deleted.
    const auto follow = [row, &figures] { row->setFigures(valuesOf(figures)); };
    QObject::connect(&figures, &model::TrashFigures::bytesChanged, row, follow);
    QObject::connect(&figures, &model::TrashFigures::completeChanged, row, follow);
    QObject::connect(&figures, &model::TrashFigures::accessibleChanged, row, follow);
    QObject::connect(&figures, &model::TrashFigures::loadingChanged, row, follow);
    QObject::connect(&figures, &model::TrashFigures::emptyingChanged, row, follow);
    QObject::connect(row, &ui::TrashBanner::measureWanted, &figures, &model::TrashFigures::refresh);
    QObject::connect(row, &ui::TrashBanner::emptyConfirmed, &figures, &model::TrashFigures::empty);
    return row;
}

}  // namespace tolm::screens
