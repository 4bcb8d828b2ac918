#pragma once
// How the survey views name and draw a file type: a fixed label and a symbol
// name (looked up by ui::Symbols). Compile-time data, any thread.

#include <array>
#include <string_view>

#include "engine/common/FileType.h"

namespace tolm::screens {

struct FileTypeDisplay {
    engine::FileType type;
    std::string_view label;   // shown verbatim: "Video", "Photos", ...
    std::string_view symbol;  // a ui::Symbols name
};

inline constexpr std::array<FileTypeDisplay, 7> kFileTypeDisplay = {{
    {engine::FileType::video, "Video", "film"},
    {engine::FileType::audio, "Audio", "music.note"},
    {engine::FileType::image, "Photos", "photo"},
    {engine::FileType::archive, "Archives", "doc.zipper"},
    {engine::FileType::diskImage, "Disk images", "opticaldiscdrive"},
    {engine::FileType::document, "Documents", "doc.text"},
    {engine::FileType::other, "Other", "doc"},
}};

std::string_view fileTypeLabel(engine::FileType type);
std::string_view fileTypeSymbol(engine::FileType type);

}  // namespace tolm::screens
