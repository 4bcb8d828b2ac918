#pragma once
// Removal outcomes as a fake remover or a fake removal path answers them.

#include <string>
#include <utility>

#include "engine/removal/SafeRemoval.h"

namespace tolm::test {

// What became of path: result, with the line a screen shows (and an errno).
inline engine::RemovalOutcome outcomeOf(std::string path, engine::RemovalOutcome::Result result,
                                        std::string message = {}, int error = 0) {
    engine::RemovalOutcome outcome;
    outcome.path = std::move(path);
    outcome.result = result;
    outcome.error = error;
    outcome.message = std::move(message);
    return outcome;
}

}  // namespace tolm::test
