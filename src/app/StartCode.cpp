#include "app/StartCode.h"

#include <link.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "app/PageRange.h"

namespace tolm::app {

namespace {

// The libraries whose code the start and the first frame run most: Qt, and
// the fonts' lookup, rasterising and shaping.
constexpr std::string_view kStartLibraries[] = {
    "libQt6Core.so", "libQt6Gui.so", "libQt6Widgets.so", "libfreetype.so", "libharfbuzz.so", "libfontconfig.so",
};

bool runsAtStart(std::string_view path) {
    if (path.empty()) return true;  // the program itself
    const std::string_view file = path.substr(path.rfind('/') + 1);
    return std::ranges::any_of(kStartLibraries, [file](std::string_view library) { return file.starts_with(library); });
}

struct Segment {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

struct Segments {
    std::array<Segment, 64> list{};
    std::size_t count = 0;
};

int collectReadOnlySegments(dl_phdr_info* object, std::size_t, void* data) {
    auto& segments = *static_cast<Segments*>(data);
    if (!runsAtStart(object->dlpi_name ? object->dlpi_name : "")) return 0;
    for (int i = 0; i < object->dlpi_phnum && segments.count < segments.list.size(); ++i) {
        const ElfW(Phdr)& header = object->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W)) continue;
        const std::uintptr_t begin = object->dlpi_addr + header.p_vaddr;
        segments.list[segments.count++] = {begin, begin + header.p_memsz};
    }
    return 0;
}

}  // namespace

void mapStartCode() {
    // Collected first and mapped after: the loader's lock, held while the
    // objects are listed, would otherwise keep the window's thread from
    // loading Qt's plugins for as long as the mapping takes.
    Segments segments;
    dl_iterate_phdr(collectReadOnlySegments, &segments);
    // In pieces, so that the address space's lock is never held long against
    // the window's thread, which maps libraries meanwhile.
    constexpr std::uintptr_t kPieceBytes = 256 * 1024;
    for (std::size_t i = 0; i < segments.count; ++i) {
        const Segment& segment = segments.list[i];
        for (std::uintptr_t piece = segment.begin; piece < segment.end; piece += kPieceBytes) {
            populatePages(piece, std::min(piece + kPieceBytes, segment.end), PagesFor::Reading);
        }
    }
}

}  // namespace tolm::app
