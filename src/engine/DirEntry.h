#pragma once
// One entry of a listed folder: what the survey and every other walker of
// the engine need to know about it, read with one statx that never follows a
// symbolic link.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ItemIdentity.h"
#include "engine/TimePoint.h"

namespace tolm::engine {

// Object types, numbered as the reference platform numbers them; the survey
// only asks "is it a folder".
enum ObjType : std::uint32_t {
    kObjTypeNone = 0,
    kObjTypeRegular = 1,
    kObjTypeDirectory = 2,
    kObjTypeBlockDevice = 3,
    kObjTypeCharDevice = 4,
    kObjTypeSymlink = 5,
    kObjTypeSocket = 6,
    kObjTypeFifo = 7,
};

struct EntryAttributes {
    std::uint32_t objType = kObjTypeNone;  // kObjTypeDirectory for a folder (never for a link to one)
    std::uint64_t fileID = 0;              // inode number
    std::uint32_t linkCount = 0;           // hard links
    std::uint64_t allocSize = 0;           // allocated bytes (blocks x 512)
    std::uint64_t logicalSize = 0;         // length of the content in bytes
    dev_t deviceID = 0;                    // device of the volume holding the entry
    TimePoint modTime{};                   // modification time, nanoseconds kept
    // The birth time, where the file system keeps one; never the generation,
    // which needs the file opened (ItemIdentity.h).
    Incarnation birth{};

    bool isDirectory() const { return objType == kObjTypeDirectory; }
};

// An entry whose name points into the reader that produced it (valid until
// that reader reads its next folder).
struct DirEntryView : EntryAttributes {
    std::string_view name;  // raw bytes, never "." or ".."
};

// An entry that owns its name.
struct DirEntry : EntryAttributes {
    std::string name;  // raw bytes, never "." or ".."
};

}  // namespace tolm::engine
