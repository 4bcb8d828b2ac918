#pragma once
// The twelve screens of the main window: their order, identity, title,
// symbol, subtitle and sidebar grouping. Every navigation writes one of these
// into AppModel::selection.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tolm::model {

enum class Screen {
    survey,
    reclaim,
    privacy,
    tune,
    apps,
    clutter,
    duplicates,
    lens,
    health,
    system,
    tools,
    settings,
};

// Every case in declaration order (the order of the Go menu and the sidebar).
inline constexpr std::array<Screen, 12> kAllScreens = {
    Screen::survey,     Screen::reclaim, Screen::privacy, Screen::tune,   Screen::apps,  Screen::clutter,
    Screen::duplicates, Screen::lens,    Screen::health,  Screen::system, Screen::tools, Screen::settings,
};

// The case name ("survey", "lens", ...); also the screen's id.
std::string_view rawValue(Screen screen);
// The case whose raw value equals text exactly; none for anything else.
std::optional<Screen> screenFromRawValue(std::string_view text);
// Shown verbatim: "Overview", "Reclaim", ...
std::string_view title(Screen screen);
// Symbol name looked up by the Symbols table ("scope", "sparkles", ...).
std::string_view symbol(Screen screen);
// One short lower-case line; empty for settings.
std::string_view subtitle(Screen screen);

struct SidebarSection {
    std::string_view title;  // "" for the first section
    std::array<Screen, 3> screens;
    int count;
};

// The four sidebar sections in order; tools and settings belong to none.
const std::array<SidebarSection, 4>& sidebarSections();

}  // namespace tolm::model
