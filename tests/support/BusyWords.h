#pragma once
// What a row or card another removal holds says, by how that removal goes:
// the two cases every removing screen's busy test runs through.

#include "model/Removal.h"

namespace tolm::test {

struct BusyWords {
    model::RemovalMode mode;
    const char* says;
};

inline constexpr BusyWords kBusyWords[] = {{model::RemovalMode::trash, "Moving…"},
                                           {model::RemovalMode::permanent, "Deleting…"}};

}  // namespace tolm::test
