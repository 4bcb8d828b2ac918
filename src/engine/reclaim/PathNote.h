#pragma once
// A short note for any path: what lives there and how careful to be with it.
// The explanation sheet shows it for the path the user chose.

#include <string>
#include <string_view>

#include "engine/reclaim/ReclaimSafety.h"

namespace tolm::engine {

struct PathNote {
    std::string title;
    std::string text;  // one or two sentences of advice
    ReclaimSafety safety = ReclaimSafety::review;
    bool regeneratesTag = false;  // rebuilt or re-downloaded by its owner
};

// The note of the first rule (PathNoteRules.h) that holds for path (raw
// bytes). Reads the home folder from $HOME at each call; never touches the
// disk. Pure otherwise; any thread.
PathNote explain(std::string_view path);

// The same, with the home folder given (no trailing "/").
PathNote explain(std::string_view path, std::string_view home);

}  // namespace tolm::engine
