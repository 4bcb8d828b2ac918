#pragma once
// The Tools overview's cards, derived from the screen rows: one per screen
// whose row has a Tools card, in the order of the cards' places.

#include <algorithm>
#include <array>
#include <string_view>

#include "model/Screen.h"

namespace tolm::screens {

struct Tool {
    model::Screen screen;     // gives the card's symbol, tint and title
    std::string_view detail;  // one sentence under the title
};

inline constexpr std::size_t kToolCount =
    static_cast<std::size_t>(std::count_if(model::kScreenRows.begin(), model::kScreenRows.end(),
                                           [](const model::ScreenRow& row) { return row.toolsCard.place > 0; }));

namespace detail {

// The cards in place order; a place outside 1..kToolCount, or one taken
// twice, fails the compile-time check below.
constexpr std::array<Tool, kToolCount> toolsInPlaceOrder() {
    std::array<Tool, kToolCount> tools{};
    for (const model::ScreenRow& row : model::kScreenRows) {
        const int place = row.toolsCard.place;
        if (place == 0) continue;
        if (place < 0 || static_cast<std::size_t>(place) > kToolCount) throw "a Tools card's place is out of range";
        Tool& slot = tools[static_cast<std::size_t>(place - 1)];
        if (!slot.detail.empty()) throw "two Tools cards share a place";
        if (row.toolsCard.sentence.empty()) throw "a Tools card has no sentence";
        slot = {row.screen, row.toolsCard.sentence};
    }
    return tools;
}

}  // namespace detail

inline constexpr std::array<Tool, kToolCount> kTools = detail::toolsInPlaceOrder();

}  // namespace tolm::screens
