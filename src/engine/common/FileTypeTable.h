#pragma once
// The fixed extension tables: which extension is which file type. The disk
// images and virtual-machine disks are one list, collected for the
// disk-image list by the walker and typed `diskImage` here, but for "raw":
// a camera's RAW photo (P1000123.RAW) is a picture, typed `image` with the
// other cameras' formats; only a large one is listed as a disk image.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/common/FileType.h"

namespace tolm::engine {

struct ExtensionRow {
    std::string_view extension;
    FileType type;
};

// Disk images and virtual-machine disks: the survey lists the large ones as
// such, and the storage bar and Clutter count them as disk images unless a
// row below types them otherwise.
inline constexpr std::array<std::string_view, 10> kDiskImageExtensions = {
    "dmg", "iso", "img", "sparseimage", "sparsebundle", "cdr", "qcow2", "vmdk", "vdi", "raw",
};

// The extensions of every other type.
inline constexpr std::array<ExtensionRow, 69> kOtherTypeExtensions = {{
    {"mp4", FileType::video},     {"mov", FileType::video},      {"m4v", FileType::video},
    {"avi", FileType::video},     {"mkv", FileType::video},      {"webm", FileType::video},
    {"flv", FileType::video},     {"wmv", FileType::video},      {"mpg", FileType::video},
    {"mpeg", FileType::video},    {"3gp", FileType::video},      {"m2ts", FileType::video},
    {"ts", FileType::video},

    {"mp3", FileType::audio},     {"m4a", FileType::audio},      {"wav", FileType::audio},
    {"aac", FileType::audio},     {"flac", FileType::audio},     {"aiff", FileType::audio},
    {"aif", FileType::audio},     {"ogg", FileType::audio},      {"wma", FileType::audio},
    {"caf", FileType::audio},

    {"jpg", FileType::image},     {"jpeg", FileType::image},     {"png", FileType::image},
    {"gif", FileType::image},     {"heic", FileType::image},     {"heif", FileType::image},
    {"tiff", FileType::image},    {"tif", FileType::image},      {"bmp", FileType::image},
    {"webp", FileType::image},    {"cr2", FileType::image},      {"cr3", FileType::image},
    {"nef", FileType::image},     {"arw", FileType::image},      {"dng", FileType::image},
    {"psd", FileType::image},     {"svg", FileType::image},      {"raw", FileType::image},

    {"zip", FileType::archive},   {"tar", FileType::archive},    {"gz", FileType::archive},
    {"tgz", FileType::archive},   {"bz2", FileType::archive},    {"xz", FileType::archive},
    {"7z", FileType::archive},    {"rar", FileType::archive},    {"zst", FileType::archive},
    {"pkg", FileType::archive},   {"xip", FileType::archive},

    {"pdf", FileType::document},  {"doc", FileType::document},   {"docx", FileType::document},
    {"xls", FileType::document},  {"xlsx", FileType::document},  {"ppt", FileType::document},
    {"pptx", FileType::document}, {"pages", FileType::document}, {"numbers", FileType::document},
    {"key", FileType::document},  {"txt", FileType::document},   {"md", FileType::document},
    {"rtf", FileType::document},  {"csv", FileType::document},   {"epub", FileType::document},
    {"json", FileType::document}, {"xml", FileType::document},
}};

// Whether a row of kOtherTypeExtensions types extension ("raw").
constexpr bool hasOtherTypeRow(std::string_view extension) {
    for (const ExtensionRow& row : kOtherTypeExtensions) {
        if (row.extension == extension) return true;
    }
    return false;
}

inline constexpr std::size_t kDiskImagesWithOtherTypeRow = [] {
    std::size_t count = 0;
    for (std::string_view extension : kDiskImageExtensions) count += hasOtherTypeRow(extension) ? 1 : 0;
    return count;
}();

// Every extension with its type: the rows above, then a `diskImage` row per
// disk-image extension they do not type.
inline constexpr auto kFileTypeByExtension = [] {
    std::array<ExtensionRow, kOtherTypeExtensions.size() + kDiskImageExtensions.size() - kDiskImagesWithOtherTypeRow>
        rows{};
    std::size_t i = 0;
    for (const ExtensionRow& row : kOtherTypeExtensions) rows[i++] = row;
    for (std::string_view extension : kDiskImageExtensions) {
        if (!hasOtherTypeRow(extension)) rows[i++] = {extension, FileType::diskImage};
    }
    return rows;
}();

}  // namespace tolm::engine
