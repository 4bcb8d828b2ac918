#pragma once
// Reading a snapshot listing printed as blocks: a UUID line behind tree marks,
// then "Name:" and "Purgeable:" lines among others, one block per snapshot.
// Snapshot names carry their date as a "yyyy-MM-dd-HHmmss" token.
//
// Thread: any; pure functions (the date is read in the current time zone).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/LocalSnapshot.h"

namespace tolm::services {

// The snapshots of the listing in the order printed. Only a block with a name
// becomes a snapshot; a name before any UUID line gives an empty uuid.
std::vector<LocalSnapshot> parseSnapshotListing(std::string_view text);

// The point in time that the name's first date token spells, in the current
// time zone; none without a token or when the token is not a real date.
std::optional<std::chrono::system_clock::time_point> snapshotDate(std::string_view name);

// The name's first date token (four digits, dash, two, dash, two, dash, six),
// or the whole name when it holds none.
std::string snapshotDateToken(std::string_view name);

// A local date and time from its fields, in the current time zone; none when
// the fields do not name a real date and time (month 13, 30 February, 24:00).
std::optional<std::chrono::system_clock::time_point> localDateTime(int year, int month, int day, int hour, int minute,
                                                                   int second);

}  // namespace tolm::services
