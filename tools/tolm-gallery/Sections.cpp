/*
 * Lists every gallery section by its command-line name, in the order the page shows them.
 */
#include "Sections.h"

namespace tolm::gallery {

const std::vector<GallerySection>& allSections() {
    // A function-local static, built once on the first call and returned by reference, so all
    // callers share one list.
    static const std::vector<GallerySection> sections = {
        {"palette", addPaletteSection},        {"symbols", addSymbolsSection},    {"bubbles", addBubbleChartSection},
        {"gauges", addGaugesSection},          {"frame", addModuleFrameSection},  {"cards", addCardsSection},
        {"card-list", addCardListSection},     {"ribbon", addRibbonSection},      {"module-card", addModuleCardSection},
        {"scan-button", addScanButtonSection}, {"trash-row", addTrashRowSection}, {"reclaim", addReclaimSection},
        {"widgets", addWidgetsSection},
    };
    return sections;
}

}  // namespace tolm::gallery
