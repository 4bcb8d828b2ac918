#include "ui/widgets/FilterChip.h"

#include <gtest/gtest.h>

#include "ui/Contrast.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

// The label, symbol and amount of a chip read on its fill, selected (amber)
// or not, in both palettes: the fill as it shows over the page, the text as
// it shows over the fill.
TEST(FilterChip, TextReadsOnTheChipsFill) {
    for (const bool dark : {true, false}) {
        const TolmTheme theme = dark ? TolmTheme::dark() : TolmTheme::light();
        QWidget page;
        applyTheme(&page, theme);
        auto* chip = new FilterChip("photo", QStringLiteral("Photos"), 4'200'000'000, &page);
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (selected ? " selected" : ""));
            chip->setSelected(selected);
            const QColor fill = composited(chip->fillColor(), theme.ground);
            EXPECT_GE(contrastRatio(composited(chip->labelColor(), fill), fill), kTextContrast);
            EXPECT_GE(contrastRatio(composited(chip->amountColor(), fill), fill), kTextContrast);
        }
    }
}

}  // namespace
}  // namespace tolm::ui
