#pragma once
// Which face the module frame shows: the idle hero, the scanning face, or the
// screen's own results.

namespace tolm::ui {

enum class ModulePhase { idle, scanning, results };

}  // namespace tolm::ui
