#include <QVBoxLayout>

#include <chrono>
#include <thread>

#include "GalleryPage.h"
#include "Sections.h"
#include "model/AppModel.h"
#include "model/TrashFigures.h"
#include "services/TrashService.h"
#include "support/ModelTestAccess.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/TrashBanner.h"

using tolm::model::TrashFiguresTestAccess;

namespace tolm::gallery {
namespace {

using namespace tolm::ui;
using model::AppModel;

// A model whose Trash measures as given (never the real one); a slow
// measurement keeps the row in its "reading" state for the screenshot.
AppModel* modelWith(QObject* owner, std::int64_t bytes, bool failed, bool slow = false) {
    AppModel::Backend backend;
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    backend.measureTrash = [bytes, failed, slow] {
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return services::TrashMeasure{bytes, failed};
    };
    backend.emptyTrashFolder = [](const std::vector<std::string>&) { return services::TrashEmptying{}; };
    backend.remove = [](const tolm::engine::ListedItem& listed, model::RemovalMode, const model::RemovalRules&) {
        const std::string& path = listed.path;
        engine::RemovalOutcome outcome;
        outcome.path = path;
        return outcome;
    };
    backend.runTool = [](const engine::ChildRequest&) { return engine::ChildOutcome{}; };
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    return new AppModel(std::move(backend), owner);
}

QWidget* rowInCard(AppModel* model, bool showWhenEmpty) {
    auto* card = new Card(18);
    card->setFixedWidth(560);
    auto* row = new TrashBanner(model, showWhenEmpty);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->setFolderOpener([](const QUrl&) {});
    card->setContent(row);
    return card;
}

}  // namespace

void addTrashRowSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Trash row"));

    auto* reading = modelWith(&page, 0, false, true);
    page.addWide(QStringLiteral("Measuring, no figure yet"), rowInCard(reading, true));

    auto* full = modelWith(&page, 3'418'000'000, false);
    TrashFiguresTestAccess::setBytes(*full->trashFigures(), 3'418'000'000);
    page.addWide(QStringLiteral("Readable, holds something: \"Empty\" (asks before deleting for good)"),
                 rowInCard(full, false));

    auto* empty = modelWith(&page, 0, false);
    page.addWide(QStringLiteral("Readable and empty, kept on screen: 0 as a number, no button"),
                 rowInCard(empty, true));

    auto* unreadable = modelWith(&page, 0, true);
    TrashFiguresTestAccess::setAccessible(*unreadable->trashFigures(), false);
    page.addWide(QStringLiteral("Unreadable: \"Open Folder\""), rowInCard(unreadable, false));

    auto* emptying = modelWith(&page, 3'418'000'000, false);
    TrashFiguresTestAccess::setBytes(*emptying->trashFigures(), 3'418'000'000);
    TrashFiguresTestAccess::setEmptying(*emptying->trashFigures(), true);
    page.addWide(QStringLiteral("Emptying"), rowInCard(emptying, false));
}

}  // namespace tolm::gallery
