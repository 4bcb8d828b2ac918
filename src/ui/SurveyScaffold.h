#pragma once
// Binds a module frame to the survey: the frame's phase follows
// AppModel::scanPhase (idle: the hero; scanning: the scanning face; finished:
// the results), its scanning line shows the survey's progress text, and its
// scan button starts a survey. For the screens whose content is the last
// survey's. Main thread only.

#include <functional>

#include "model/ScanPhase.h"

namespace tolm::model {
class AppModel;
}

namespace tolm::ui {

class ModuleScaffold;

// Sets the frame's phase now and on every change; `onPhase`, when given, runs
// first on every phase (a screen clearing its own state for a new survey).
// The connections end with the frame.
void followSurvey(ModuleScaffold& scaffold, model::AppModel& app, std::function<void(model::ScanPhase)> onPhase = {});

}  // namespace tolm::ui
