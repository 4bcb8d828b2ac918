#include "model/Screen.h"

namespace tolm::model {
namespace {

struct ScreenRow {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    std::string_view subtitle;
};

constexpr std::array<ScreenRow, 12> kRows = {{
    {"survey", "Overview", "scope", "everything at a glance"},
    {"reclaim", "Reclaim", "sparkles", "caches, logs, junk"},
    {"privacy", "Privacy", "hand.raised", "browsing traces"},
    {"tune", "Tune", "speedometer", "startup & memory"},
    {"apps", "Apps", "square.grid.2x2", "uninstall cleanly"},
    {"clutter", "Clutter", "tray.full", "large & old files"},
    {"duplicates", "Duplicates", "doc.on.doc", "identical files"},
    {"lens", "Lens", "circle.hexagongrid", "visual map"},
    {"health", "Health", "heart.text.square", "vitals & tune-up"},
    {"system", "System", "internaldrive", "snapshots & space"},
    {"tools", "Tools", "list.star", "what's included"},
    {"settings", "Settings", "gearshape", ""},
}};

const ScreenRow& row(Screen screen) { return kRows[static_cast<size_t>(screen)]; }

}  // namespace

std::string_view rawValue(Screen screen) { return row(screen).raw; }
std::string_view title(Screen screen) { return row(screen).title; }
std::string_view symbol(Screen screen) { return row(screen).symbol; }
std::string_view subtitle(Screen screen) { return row(screen).subtitle; }

std::optional<Screen> screenFromRawValue(std::string_view text) {
    for (Screen screen : kAllScreens) {
        if (row(screen).raw == text) return screen;
    }
    return std::nullopt;
}

const std::array<SidebarSection, 4>& sidebarSections() {
    static const std::array<SidebarSection, 4> sections = {{
        {"", {Screen::survey, Screen::survey, Screen::survey}, 1},
        {"Clean", {Screen::reclaim, Screen::privacy, Screen::tune}, 3},
        {"Manage", {Screen::apps, Screen::clutter, Screen::duplicates}, 3},
        {"Explore", {Screen::lens, Screen::health, Screen::system}, 3},
    }};
    return sections;
}

}  // namespace tolm::model
