/*
 * Maps a file name to one of the seven FileType values and converts a type to and from its text
 * name. lowercaseExtension copies the extension, lowercased, into a buffer the caller supplies.
 * fileTypeByExtension then looks it up by binary search in the extension table, sorted once at
 * compile time. fileTypeOfName chains the two. rawValue indexes kRawValues by the enum's value,
 * and fileTypeFromRawValue scans for an exact match.
 */
#include "engine/common/FileType.h"

#include <algorithm>

#include "engine/common/FileTypeTable.h"

namespace tolm::engine {

namespace {

// The table sorted by extension at compile time, so a lookup is a binary
// search with nothing to build or guard at run time.
constexpr auto kSortedExtensions = [] {
    auto rows = kFileTypeByExtension;
    std::sort(rows.begin(), rows.end(),
              [](const ExtensionRow& a, const ExtensionRow& b) { return a.extension < b.extension; });
    return rows;
}();

// Sorting puts equal extensions next to each other, so checking neighbours catches every
// duplicate, and lower_bound can never meet two rows for one extension.
static_assert(std::adjacent_find(kSortedExtensions.begin(), kSortedExtensions.end(),
                                 [](const ExtensionRow& a, const ExtensionRow& b) {
                                     return a.extension == b.extension;
                                 }) == kSortedExtensions.end(),
              "an extension appears in two rows");

// Indexed by the enum's numeric value, so the order must follow the enum's declaration order.
constexpr std::array<std::string_view, 7> kRawValues = {
    "video", "audio", "image", "archive", "diskImage", "document", "other",
};

}  // namespace

std::string_view rawValue(FileType type) { return kRawValues[static_cast<std::size_t>(type)]; }

std::optional<FileType> fileTypeFromRawValue(std::string_view text) {
    for (FileType type : kAllFileTypes) {
        if (rawValue(type) == text) return type;
    }
    return std::nullopt;
}

std::string_view lowercaseExtension(std::string_view name, ExtensionBuffer& out) {
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 is a hidden file's name, not an extension: ".zshrc" gives empty, so its
    // type is other.
    if (dot == std::string_view::npos || dot == 0) return {};
    const std::string_view ext = name.substr(dot + 1);
    // "backup.tar.gz" gives "gz". "name." gives an empty view, which also maps to other.
    if (ext.size() > out.size()) return {};
    for (std::size_t i = 0; i < ext.size(); ++i) {
        const char c = ext[i];
        // Only ASCII letters are lowered; every other byte is copied as it is.
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return {out.data(), ext.size()};
}

FileType fileTypeByExtension(std::string_view lowercaseExt) {
    if (lowercaseExt.empty()) return FileType::other;
    // Searches with the same less-than on extension that sorted the table, so "mp4" lands on its
    // row, and "xyz" lands on a row that differs and falls through to other.
    const auto it = std::lower_bound(kSortedExtensions.begin(), kSortedExtensions.end(), lowercaseExt,
                                     [](const ExtensionRow& row, std::string_view ext) { return row.extension < ext; });
    if (it != kSortedExtensions.end() && it->extension == lowercaseExt) return it->type;
    return FileType::other;
}

FileType fileTypeOfName(std::string_view name) {
    ExtensionBuffer buffer;
    // The view points into buffer, so it is used up before buffer goes out of scope.
    return fileTypeByExtension(lowercaseExtension(name, buffer));
}

bool isDiskImageExtension(std::string_view lowercaseExt) {
    return std::find(kDiskImageExtensions.begin(), kDiskImageExtensions.end(), lowercaseExt) !=
           kDiskImageExtensions.end();
}

}  // namespace tolm::engine
