#include "Sections.h"

namespace tolm::gallery {

const std::vector<GallerySection>& allSections() {
    static const std::vector<GallerySection> sections = {
        {"palette", addPaletteSection},
        {"symbols", addSymbolsSection},
        {"bubbles", addBubbleChartSection},
    };
    return sections;
}

}  // namespace tolm::gallery
