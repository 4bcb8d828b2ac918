/*
 * Checks the file-type tables and the lookups built on them. It covers each FileType's raw string
 * name both ways, the kFileTypeByExtension table with its count per type, and how
 * lowercaseExtension takes a name's extension. It also checks how fileTypeOfName types a whole
 * name and that the disk-image extensions are one set. Whole tables are walked, so an added,
 * removed or retyped row shows up as a count or set mismatch.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/common/FileType.h"
#include "engine/common/FileTypeTable.h"

namespace tolm::engine {
namespace {

TEST(FileTypeTest, RawValuesRoundTripAndRejectOthers) {
    // Each type must map to its raw value and back to itself.
    for (FileType type : kAllFileTypes) {
        EXPECT_EQ(fileTypeFromRawValue(rawValue(type)), type);
    }
    EXPECT_EQ(rawValue(FileType::diskImage), "diskImage");
    // The lookup is exact: another case, another spelling or an empty string gives nothing.
    EXPECT_FALSE(fileTypeFromRawValue("Video"));
    EXPECT_FALSE(fileTypeFromRawValue("disk_image"));
    EXPECT_FALSE(fileTypeFromRawValue(""));
}

TEST(FileTypeTest, TableHasSeventyEightDistinctExtensionsPerTypeCounts) {
    std::set<std::string_view> seen;
    // Seven counters indexed by each type's integer value; the table is expected to hold rows for
    // six of them and none for the last.
    int perType[7] = {};
    for (const ExtensionRow& row : kFileTypeByExtension) {
        EXPECT_TRUE(seen.insert(row.extension).second) << row.extension;
        ++perType[static_cast<int>(row.type)];
    }
    EXPECT_EQ(seen.size(), 78u);
    const int expected[7] = {13, 10, 18, 11, 9, 17, 0};  // "raw" a picture, not a disk image
    for (int i = 0; i < 7; ++i) EXPECT_EQ(perType[i], expected[i]) << i;
}

TEST(FileTypeTest, ExtensionRule) {
    struct Case {
        std::string_view name;
        std::string_view extension;
    };
    // The extension is the text after the last dot, lowercased. A name whose only dot leads it, a
    // name ending in a dot, and an extension too long for the buffer all give an empty extension.
    const Case cases[] = {
        {"Photo.JPG", "jpg"},
        {"a.tar.gz", "gz"},
        {".zshrc", ""},
        {"README", ""},
        {"trailing.", ""},
        {"", ""},
        {"x.ThisIsWayTooLongForAnyTable", ""},
        {"a.b.", ""},
        {"..", ""},
        {".hidden.TXT", "txt"},
    };
    for (const Case& c : cases) {
        // Each case gets its own buffer.
        ExtensionBuffer buffer;
        EXPECT_EQ(lowercaseExtension(c.name, buffer), c.extension) << c.name;
    }
}

TEST(FileTypeTest, TypeOfName) {
    struct Case {
        std::string_view name;
        FileType type;
    };
    // A name with several dots is typed by its last extension (backup.tar.gz is an archive), "raw"
    // in any case is an image, and a name with no known extension is other.
    const Case cases[] = {
        {"IMG_0001.HEIC", FileType::image},   {"movie.MKV", FileType::video},
        {".bash_history", FileType::other},   {"Makefile", FileType::other},
        {"backup.tar.gz", FileType::archive}, {"disk.raw", FileType::image},
        {"P1000123.RAW", FileType::image},    {"disk.img", FileType::diskImage},
        {"Win.vmdk", FileType::diskImage},    {"notes.md", FileType::document},
        {"vm.QCOW2", FileType::diskImage},    {"box.vdi", FileType::diskImage},
        {"photo.CR2", FileType::image},       {"old.cdr", FileType::diskImage},
        {"song.flac", FileType::audio},       {"x.sparsebundle", FileType::diskImage},
        {"weird.\xff\xfe", FileType::other},  {"clip.ts", FileType::video},
    };
    for (const Case& c : cases) EXPECT_EQ(fileTypeOfName(c.name), c.type) << c.name;
}

// One set of disk-image extensions: what the storage bar and Clutter type
// as disk images is what the disk-image list collects, but for "raw", a
// camera's RAW photo, typed as a picture while a large one is listed too.
TEST(FileTypeTest, DiskImageExtensionsAreOneSetForTheTypeAndTheList) {
    const std::set<std::string_view> expected = {"dmg", "iso",   "img",  "sparseimage", "sparsebundle",
                                                 "cdr", "qcow2", "vmdk", "vdi",         "raw"};
    // kDiskImageExtensions must be exactly this set, "raw" included.
    EXPECT_EQ(std::set<std::string_view>(kDiskImageExtensions.begin(), kDiskImageExtensions.end()), expected);
    for (std::string_view ext : expected) {
        EXPECT_TRUE(isDiskImageExtension(ext)) << ext;
        EXPECT_EQ(fileTypeByExtension(ext), ext == "raw" ? FileType::image : FileType::diskImage) << ext;
    }
    // Every table row is a disk-image extension exactly when its type is diskImage or the row is
    // "raw".
    for (const ExtensionRow& row : kFileTypeByExtension) {
        EXPECT_EQ(row.type == FileType::diskImage || row.extension == "raw", isDiskImageExtension(row.extension))
            << row.extension;
    }
    // The check is case-sensitive, so "DMG" is rejected and callers must lowercase first.
    for (std::string_view ext : {"", "DMG", "zip", "jpg", "vhd2"}) {
        EXPECT_FALSE(isDiskImageExtension(ext)) << ext;
    }
}

}  // namespace
}  // namespace tolm::engine
