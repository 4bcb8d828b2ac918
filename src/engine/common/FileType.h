#pragma once
// The seven kinds of file the survey totals by, and how a file name maps to
// one. Lookups are pure and lock-free; the tables are compile-time data.

#include <array>
#include <optional>
#include <string_view>

namespace tolm::engine {

enum class FileType {
    video,
    audio,
    image,
    archive,
    diskImage,
    document,
    other,
};

inline constexpr std::array<FileType, 7> kAllFileTypes = {
    FileType::video,     FileType::audio,    FileType::image, FileType::archive,
    FileType::diskImage, FileType::document, FileType::other,
};

// The case name ("video" ... "other"); also the key used in the history file.
std::string_view rawValue(FileType type);
// The case whose raw value equals text exactly; none for anything else.
std::optional<FileType> fileTypeFromRawValue(std::string_view text);

// The extension of a file name, lowercased into `out`: everything after the
// last ".", empty when there is no "." or the only one starts the name
// (".zshrc"). Extensions longer than `out` cannot be in any table and come
// back empty. The returned view points into `out`.
inline constexpr std::size_t kMaxExtensionLength = 16;
using ExtensionBuffer = std::array<char, kMaxExtensionLength>;
std::string_view lowercaseExtension(std::string_view name, ExtensionBuffer& out);

// The type of a lowercase extension; `other` when it is not in the table.
FileType fileTypeByExtension(std::string_view lowercaseExt);
// The type of a file name, by its extension.
FileType fileTypeOfName(std::string_view name);

// Extensions whose files are disk images or virtual-machine disks, which the
// survey lists on their own when large: the `diskImage` type's, and "raw",
// typed `image` (a camera's RAW photo) yet also a raw disk image.
bool isDiskImageExtension(std::string_view lowercaseExt);

}  // namespace tolm::engine
