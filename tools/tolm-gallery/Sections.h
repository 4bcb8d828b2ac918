#pragma once
// The gallery's sections, in page order. To show a new component, write a
// function that adds it (in every state) to the page and list it in
// Sections.cpp.

#include <vector>

namespace tolm::gallery {

class GalleryPage;

struct GallerySection {
    const char* name;  // for --section
    void (*build)(GalleryPage& page);
};

const std::vector<GallerySection>& allSections();

// One function per section, each in its own file.
void addPaletteSection(GalleryPage& page);
void addSymbolsSection(GalleryPage& page);
void addBubbleChartSection(GalleryPage& page);
void addGaugesSection(GalleryPage& page);
void addModuleFrameSection(GalleryPage& page);
void addCardsSection(GalleryPage& page);
void addCardListSection(GalleryPage& page);
void addRibbonSection(GalleryPage& page);
void addModuleCardSection(GalleryPage& page);
void addScanButtonSection(GalleryPage& page);
void addTrashRowSection(GalleryPage& page);
void addReclaimSection(GalleryPage& page);
void addWidgetsSection(GalleryPage& page);

}  // namespace tolm::gallery
