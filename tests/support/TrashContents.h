#pragma once
// What the Trash of the test's data folder ($XDG_DATA_HOME/Trash) holds.
// Header-only.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/removal/Trash.h"

namespace tolm::test {

// The names in the Trash's files folder, sorted; none when it has no such
// folder yet.
inline std::vector<std::string> trashedNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(engine::homeTrashFolder() + "/files", error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tolm::test
