#pragma once
// The Tools overview's table: one entry per tool of the application, in the
// order the overview shows them. Tools and Settings have none.

#include <array>
#include <string_view>

#include "model/Screen.h"

namespace tolm::screens {

struct Tool {
    model::Screen screen;     // gives the card's symbol, tint and title
    std::string_view detail;  // one sentence under the title
};

inline constexpr std::array<Tool, 10> kTools = {{
    {model::Screen::survey,
     "Scan your whole computer and see space by type, the biggest files, and how it changes over time."},
    {model::Screen::reclaim, "Find caches, logs, and developer junk, grouped by safety."},
    {model::Screen::lens, "Explore where space went as bubbles or a drill-down list."},
    {model::Screen::clutter, "Surface your largest and oldest files, filterable by type."},
    {model::Screen::duplicates, "Find byte-identical files across your folders."},
    {model::Screen::health, "Live disk, memory, CPU, and battery gauges."},
    {model::Screen::apps, "See apps by true footprint and uninstall them with all their leftovers."},
    {model::Screen::privacy, "Clear browsing traces \u2014 caches, histories, cookies \u2014 across your browsers."},
    {model::Screen::tune, "Free up memory, flush the DNS cache, and manage startup items."},
    {model::Screen::system, "Local snapshots, reserved space, and disk-image / VM bloat."},
}};

}  // namespace tolm::screens
