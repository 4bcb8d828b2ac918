/*
 * Maps a file type to its label and symbol by a linear search of kFileTypeDisplay. A type not in
 * the table falls back to the table's last row.
 */
#include "screens/survey/FileTypeDisplay.h"

namespace tolm::screens {
namespace {

const FileTypeDisplay& rowOf(engine::FileType type) {
    for (const FileTypeDisplay& row : kFileTypeDisplay) {
        if (row.type == type) return row;
    }
    // The last row is the other row, so an unlisted type reads "Other" with the "doc" symbol.
    return kFileTypeDisplay.back();
}

}  // namespace

std::string_view fileTypeLabel(engine::FileType type) { return rowOf(type).label; }

std::string_view fileTypeSymbol(engine::FileType type) { return rowOf(type).symbol; }

}  // namespace tolm::screens
