/*
 * Ties a module frame to the app model's survey. The scan button starts a scan, changes in the
 * item and byte counts refresh the scanning line, and each phase change runs the callback, then
 * updates the detail text, then sets the frame's phase. The frame is the context of every
 * connection.
 */
#include "ui/SurveyScaffold.h"

#include "model/AppModel.h"
#include "model/ResultFigures.h"
#include "ui/widgets/ModuleScaffold.h"

namespace tolm::ui {
namespace {

// Finished, and any value not listed, leads to the results face.
ModulePhase framePhase(model::ScanPhase phase) {
    switch (phase) {
        case model::ScanPhase::idle: return ModulePhase::idle;
        case model::ScanPhase::scanning: return ModulePhase::scanning;
        case model::ScanPhase::finished: break;
    }
    return ModulePhase::results;
}

}  // namespace

void followSurvey(ModuleScaffold& scaffold, model::AppModel& app, std::function<void(model::ScanPhase)> onPhase) {
    ModuleScaffold* frame = &scaffold;
    model::AppModel* model = &app;
    QObject::connect(frame, &ModuleScaffold::scanRequested, frame, [model] { model->startScan(); });
    const auto showProgress = [frame, model] { frame->setScanDetail(model::progressText(*model)); };
    QObject::connect(model, &model::AppModel::itemsScannedChanged, frame, showProgress);
    QObject::connect(model, &model::AppModel::bytesScannedChanged, frame, showProgress);
    // `onPhase` is moved into the lambda and checked before use, because its default is empty.
    const auto follow = [frame, model, onPhase = std::move(onPhase)] {
        if (onPhase) onPhase(model->scanPhase());
        frame->setScanDetail(model::progressText(*model));
        frame->setPhase(framePhase(model->scanPhase()));
    };
    QObject::connect(model, &model::AppModel::scanPhaseChanged, frame, follow);
    // Runs once at once, so the frame shows the current phase before any change arrives.
    follow();
}

}  // namespace tolm::ui
