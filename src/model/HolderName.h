#pragma once
// The name a running program that holds a reclaimable item goes by for the
// user, the same wherever Tolm says why it left an item alone (Reclaim's
// rows, a clean-up's records and the quick clean-up's summary): a browser's
// as the Privacy screen names it ("Chrome" for a running "chrome"); else the
// application its folder belongs to ("VS Code" for "Code"); else the folder
// on the item's path as the path spells it ("Signal" for "signal-desktop");
// else, for a program with a file open inside the item, its own name.
// Pure; any thread.

#include <string>

#include "engine/reclaim/Cleaner.h"

namespace tolm::model {

std::string holderName(const engine::Cleaner::Holder& holder);

}  // namespace tolm::model
