#pragma once
// What a permanent removal leaves behind while it runs, for the tests that
// stop or kill one: the hidden names it stages items under, and the records
// a later start recovers them from.

#include <dirent.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/removal/StagedRemoval.h"

namespace tolm::test {

// The names in folder a permanent removal stages its item under.
inline std::vector<std::string> stagedIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::string_view(entry->d_name).starts_with(engine::kStagedNamePrefix))
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return names;
}

// The records a recovery would read now.
inline std::vector<std::string> stagedRemovalRecordFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(engine::stagedRemovalRecords(), ec), end; !ec && it != end;
         it.increment(ec))
        files.push_back(it->path().string());
    return files;
}

}  // namespace tolm::test
