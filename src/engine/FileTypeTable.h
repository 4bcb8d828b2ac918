/*
 * Two constant tables, built at compile time and holding only data, with extensions written in
 * lowercase and without a leading dot. The first maps each extension to one FileType; the second
 * is a separate list used for disk-image checks. The lists overlap without matching: raw is an
 * image in the first table and is also listed in the second, qcow2, vmdk and vdi appear only in
 * the second, and sparsebundle and cdr are disk images only in the first.
 */
#pragma once
// The fixed extension tables: which extension is which file type, and which
// extensions mark disk images and virtual-machine disks.

#include <array>
#include <string_view>

#include "engine/FileType.h"

namespace tolm::engine {

// One pairing of an extension with the file type it marks.
struct ExtensionRow {
    std::string_view extension;
    FileType type;
};

// The declared size has to equal the row count: one row too many fails to compile, while one too
// few leaves a trailing row with an empty extension. Rows are grouped by type: 13 video, 10 audio,
// 18 image, 11 archive, 6 disk image and 17 document, with no extension repeated.
inline constexpr std::array<ExtensionRow, 75> kFileTypeByExtension = {{
    {"mp4", FileType::video},
    {"mov", FileType::video},
    {"m4v", FileType::video},
    {"avi", FileType::video},
    {"mkv", FileType::video},
    {"webm", FileType::video},
    {"flv", FileType::video},
    {"wmv", FileType::video},
    {"mpg", FileType::video},
    {"mpeg", FileType::video},
    {"3gp", FileType::video},
    {"m2ts", FileType::video},
    {"ts", FileType::video},

    {"mp3", FileType::audio},
    {"m4a", FileType::audio},
    {"wav", FileType::audio},
    {"aac", FileType::audio},
    {"flac", FileType::audio},
    {"aiff", FileType::audio},
    {"aif", FileType::audio},
    {"ogg", FileType::audio},
    {"wma", FileType::audio},
    {"caf", FileType::audio},

    {"jpg", FileType::image},
    {"jpeg", FileType::image},
    {"png", FileType::image},
    {"gif", FileType::image},
    {"heic", FileType::image},
    {"heif", FileType::image},
    {"tiff", FileType::image},
    {"tif", FileType::image},
    {"bmp", FileType::image},
    {"webp", FileType::image},
    {"raw", FileType::image},
    {"cr2", FileType::image},
    {"cr3", FileType::image},
    {"nef", FileType::image},
    {"arw", FileType::image},
    {"dng", FileType::image},
    {"psd", FileType::image},
    {"svg", FileType::image},

    {"zip", FileType::archive},
    {"tar", FileType::archive},
    {"gz", FileType::archive},
    {"tgz", FileType::archive},
    {"bz2", FileType::archive},
    {"xz", FileType::archive},
    {"7z", FileType::archive},
    {"rar", FileType::archive},
    {"zst", FileType::archive},
    {"pkg", FileType::archive},
    {"xip", FileType::archive},

    {"dmg", FileType::diskImage},
    {"iso", FileType::diskImage},
    {"sparseimage", FileType::diskImage},
    {"sparsebundle", FileType::diskImage},
    {"img", FileType::diskImage},
    {"cdr", FileType::diskImage},

    {"pdf", FileType::document},
    {"doc", FileType::document},
    {"docx", FileType::document},
    {"xls", FileType::document},
    {"xlsx", FileType::document},
    {"ppt", FileType::document},
    {"pptx", FileType::document},
    {"pages", FileType::document},
    {"numbers", FileType::document},
    {"key", FileType::document},
    {"txt", FileType::document},
    {"md", FileType::document},
    {"rtf", FileType::document},
    {"csv", FileType::document},
    {"epub", FileType::document},
    {"json", FileType::document},
    {"xml", FileType::document},
}};

// Eight entries, matching the declared size, so every slot holds a name.
inline constexpr std::array<std::string_view, 8> kDiskImageExtensions = {
    "dmg", "iso", "img", "qcow2", "vmdk", "vdi", "raw", "sparseimage",
};

}  // namespace tolm::engine
