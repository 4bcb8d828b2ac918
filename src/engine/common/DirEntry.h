#pragma once
// One entry of a listed folder: what the survey and every other walker of
// the engine need to know about it, read with one statx that never follows a
// symbolic link.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/common/ItemIdentity.h"
#include "engine/common/TimePoint.h"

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

// The fields are ordered so that no padding falls between them: a reader
// holds one entry per name of the folder it read (thousands for a wide one),
// for each worker of a survey.
struct EntryAttributes {
    static constexpr std::uint32_t kNoBirth = 0xFFFFFFFF;

    std::uint32_t objType = kObjTypeNone;  // kObjTypeDirectory for a folder (never for a link to one)
    std::uint32_t linkCount = 0;           // hard links
    std::uint64_t fileID = 0;              // inode number
    std::uint64_t allocSize = 0;           // allocated bytes (blocks x 512)
    std::uint64_t logicalSize = 0;         // length of the content in bytes
    dev_t deviceID = 0;                    // device of the volume holding the entry
    TimePoint modTime{};                   // modification time, nanoseconds kept
    // The birth time where the file system keeps one: its seconds' low 32
    // bits and nanoseconds, kNoBirth nanoseconds where it keeps none. Never
    // the generation, which takes the file opened (ItemIdentity.h).
    std::uint32_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = kNoBirth;

    bool isDirectory() const { return objType == kObjTypeDirectory; }
    Incarnation birth() const {
        Incarnation incarnation;
        if (birthNanoseconds != kNoBirth) incarnation.setBirth(birthSeconds, birthNanoseconds);
        return incarnation;
    }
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
