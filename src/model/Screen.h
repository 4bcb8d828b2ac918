#pragma once
// The screens of the main window: the enumeration and one row per screen,
// both expanded from model/ScreenRows.def, in sidebar order. Every navigation
// writes one of these into AppModel::selection; the sidebar, the Go menu,
// the theme's tints, Help and the Tools screen read the rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolm::model {

enum class Screen {
#define TOLM_SCREEN(id, ...) id,
#include "model/ScreenRows.def"
#undef TOLM_SCREEN
};

inline constexpr std::size_t kScreenCount = 0
#define TOLM_SCREEN(id, ...) +1
#include "model/ScreenRows.def"
#undef TOLM_SCREEN
    ;

// Every case in declaration order (the order of the Go menu and the sidebar).
inline constexpr std::array<Screen, kScreenCount> kAllScreens = {
#define TOLM_SCREEN(id, ...) Screen::id,
#include "model/ScreenRows.def"
#undef TOLM_SCREEN
};

// Where the sidebar lists a screen: the untitled group at the top, the three
// titled groups, or the footer below the divider.
enum class SidebarGroup { top, clean, manage, explore, footer };

// A screen's card on the Tools screen.
struct ToolsCard {
    int place = 0;                   // 1 for the first card; 0 when the screen has none
    std::string_view sentence = {};  // one sentence shown under the card's title
};

struct ScreenRow {
    Screen screen;
    std::string_view raw;            // the case name ("survey", "lens", ...); also the screen's id
    std::string_view title;          // shown verbatim: "Overview", "Reclaim", ...
    std::string_view symbol;         // a name the Symbols table knows ("scope", "sparkles", ...)
    std::string_view subtitle = {};  // one short lower-case line; empty for none
    std::uint32_t tint = 0;          // 0xRRGGBB, the same in both appearances
    SidebarGroup sidebar = SidebarGroup::top;
    bool narrowsSidebar = false;      // the screen needs the width: the sidebar collapses
    std::string_view helpTopic = {};  // title of the screen's page in Help; empty for none
    ToolsCard toolsCard = {};
};

// One row per screen, in kAllScreens order (the view factories are expanded
// from the same rows in the app layer).
inline constexpr std::array<ScreenRow, kScreenCount> kScreenRows = {{
#define TOLM_SCREEN(id, makeView, ...) {.screen = Screen::id, .raw = #id, __VA_ARGS__},
#include "model/ScreenRows.def"
#undef TOLM_SCREEN
}};

static_assert(kScreenRows.size() == kScreenCount, "one row per screen");

constexpr const ScreenRow& screenRow(Screen screen) { return kScreenRows[static_cast<std::size_t>(screen)]; }

// The case name ("survey", "lens", ...); also the screen's id.
constexpr std::string_view rawValue(Screen screen) { return screenRow(screen).raw; }
// The case whose raw value equals text exactly; none for anything else.
std::optional<Screen> screenFromRawValue(std::string_view text);
// Shown verbatim: "Overview", "Reclaim", ...
constexpr std::string_view title(Screen screen) { return screenRow(screen).title; }
// Symbol name looked up by the Symbols table ("scope", "sparkles", ...).
constexpr std::string_view symbol(Screen screen) { return screenRow(screen).symbol; }
// One short lower-case line; empty for settings.
constexpr std::string_view subtitle(Screen screen) { return screenRow(screen).subtitle; }

struct SidebarSection {
    SidebarGroup group;
    std::string_view title;  // "" for the top group and the footer
    std::vector<Screen> screens;
};

// Every sidebar group in order with its screens in row order; the footer
// comes last, below the divider.
const std::vector<SidebarSection>& sidebarSections();

}  // namespace tolm::model
