#pragma once
// One local snapshot of a volume, as a snapshot tool lists it.
//
// Thread: any; a plain value.

#include <chrono>
#include <optional>
#include <string>

namespace tolm::services {

struct LocalSnapshot {
    std::string name;  // the tool's name for the snapshot; also the argument that deletes it
    std::optional<std::chrono::system_clock::time_point> date;  // when it was taken; none when unknown
    bool isOSUpdate = false;                                    // taken for a system update
    bool purgeable = false;                                     // the tool may delete it by itself
    std::string uuid;                                           // the snapshot's UUID as printed; may be empty

    // uuid, or name when uuid is empty.
    const std::string& id() const { return uuid.empty() ? name : uuid; }

    friend bool operator==(const LocalSnapshot&, const LocalSnapshot&) = default;
};

}  // namespace tolm::services
