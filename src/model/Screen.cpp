/*
 * Checks at compile time that the screen rows line up with the Screen enumeration and carry
 * distinct raw values. It then answers two lookups over those rows: a raw value back to its
 * screen, by linear search, and the sidebar's sections, built once on the first call by sorting
 * each row into its group in a fixed group order and kept for the run.
 */
#include "model/Screen.h"

namespace tolm::model {
namespace {

// Compile-time checks of the rows: each row sits at its enumerator's
// position and has a raw value of its own.
constexpr bool rowsSitAtTheirEnumerators() {
    for (std::size_t i = 0; i < kScreenRows.size(); ++i) {
        // screenRow indexes kScreenRows by the enumerator's value, so a row out of place would
        // make every accessor answer for the wrong screen.
        if (static_cast<std::size_t>(kScreenRows[i].screen) != i) return false;
    }
    return true;
}

constexpr bool rawValuesAreUnique() {
    for (std::size_t i = 0; i < kScreenRows.size(); ++i) {
        for (std::size_t j = i + 1; j < kScreenRows.size(); ++j) {
            // Uniqueness keeps screenFromRawValue one-to-one: with two equal raw values, the first
            // row would always win.
            if (kScreenRows[i].raw == kScreenRows[j].raw) return false;
        }
    }
    return true;
}

static_assert(rowsSitAtTheirEnumerators());
static_assert(rawValuesAreUnique());

constexpr std::string_view groupTitle(SidebarGroup group) {
    switch (group) {
        case SidebarGroup::clean: return "Clean";
        case SidebarGroup::manage: return "Manage";
        case SidebarGroup::explore: return "Explore";
        case SidebarGroup::top:
        case SidebarGroup::footer: break;
    }
    return "";
}

}  // namespace

std::optional<Screen> screenFromRawValue(std::string_view text) {
    for (const ScreenRow& row : kScreenRows) {
        if (row.raw == text) return row.screen;
    }
    return std::nullopt;
}

const std::vector<SidebarSection>& sidebarSections() {
    static const std::vector<SidebarSection> sections = [] {
        std::vector<SidebarSection> list;
        for (SidebarGroup group : {SidebarGroup::top, SidebarGroup::clean, SidebarGroup::manage, SidebarGroup::explore,
                                   SidebarGroup::footer}) {
            SidebarSection section{group, groupTitle(group), {}};
            for (const ScreenRow& row : kScreenRows) {
                if (row.sidebar == group) section.screens.push_back(row.screen);
            }
            list.push_back(std::move(section));
        }
        return list;
    }();
    return sections;
}

}  // namespace tolm::model
