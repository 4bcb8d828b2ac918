#pragma once
// The desktop's "reduce motion" preference: endless motions (progress
// highlights, turning arcs, pulses) stand still while it is on.
// Read once, on first use: KDE's AnimationDurationFactor of 0 in kdeglobals,
// or GNOME's enable-animations = false through the desktop settings portal
// (D-Bus). Anything unreadable counts as off. Main thread only.

#include <optional>

namespace tolm::ui {

bool reduceMotion();

// Tests (and the gallery) pin the preference; std::nullopt returns to the
// desktop's value.
void setReduceMotionOverride(std::optional<bool> value);

}  // namespace tolm::ui
