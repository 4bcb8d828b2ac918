/*
 * Keeps the first-run pages as one constant array and hands it out as a read-only span over it, so
 * callers count and index the pages without owning them.
 */
#include "app/WelcomePages.h"

#include <array>

namespace tolm::app {
namespace {

// The array order is the order the pages appear; each colour's top byte is FF, so all four colours
// are opaque.
constexpr std::array<WelcomePage, 4> kWelcomePages = {{
    {"internaldrive.fill", 0xFFF5A623, "Welcome to Tolm",
     "See what's heavy. Reclaim what's not — a fast, private way to understand and clean your "
     "computer."},
    {"circle.hexagongrid.fill", 0xFFE85BC4, "See your storage",
     "Scan your whole drive in seconds, broken down by type and biggest files — with a live "
     "bubble map you can drill into."},
    // Permanent deletion exists (a clean-up may choose it), so the page
    // promises only the default.
    {"sparkles", 0xFF32C77B, "Reclaim space safely",
     "Clear caches, junk, duplicates, and forgotten large files. Removals go to the Trash by "
     "default, so you can put things back."},
    {"hand.raised.fill", 0xFF3E9BFF, "Private by design",
     "Tolm runs entirely on your computer. Nothing is ever uploaded, and permanent deletions ask "
     "first."},
}};

}  // namespace

// The span views a static array, so it stays valid for the program's whole run.
std::span<const WelcomePage> welcomePages() { return kWelcomePages; }

}  // namespace tolm::app
