#pragma once
// Which face the module frame shows: the idle hero, the scanning face, or the
// screen's own results.

namespace tolm::ui {

enum class ModulePhase { idle, scanning, results };

// The face for a module model's two flags: idle until its first scan is asked
// for (whatever `loading` says), scanning while it loads, then results.
constexpr ModulePhase modulePhase(bool hasScanned, bool loading) {
    if (!hasScanned) return ModulePhase::idle;
    return loading ? ModulePhase::scanning : ModulePhase::results;
}

}  // namespace tolm::ui
