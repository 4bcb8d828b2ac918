#pragma once
// What the application model hands the models it owns, so that their
// removals and clean-ups go its one way: its register of removals under way
// (every item held there while it goes, busy for every screen), and its one
// clean-up of reclaimable items under the removal rules of the moment a
// clean-up starts. The screens never see either.
//
// Thread: the main thread, as the models.

#include <functional>

#include "model/Removal.h"

namespace tolm::model {

class RemovalRegister;

struct RemovalAccess {
    RemovalRegister* removals = nullptr;
    std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup;
};

}  // namespace tolm::model
