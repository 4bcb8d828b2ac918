#include "Sections.h"

namespace tolm::gallery {

const std::vector<GallerySection>& allSections() {
    static const std::vector<GallerySection> sections = {
        {"palette", addPaletteSection},
        {"symbols", addSymbolsSection},
        {"bubbles", addBubbleChartSection},
        {"gauges", addGaugesSection},
        {"frame", addModuleFrameSection},
    };
    return sections;
}

}  // namespace tolm::gallery
