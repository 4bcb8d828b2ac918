#pragma once
// The one way anything is removed from a screen: the engine's rules and
// removal (engine/removal/SafeRemoval.h) behind AppModel::removeInBackground(). Each
// item's outcome is the engine's own (engine::RemovalOutcome), from the
// removal up to the screen that shows it.
//
// The rules: never "/", the home folder, a folder that holds it, a scan
// root, or anything at or inside a Trash, all by identity as well as by
// text; the item is resolved once, and an item that is not the one listed
// (or whose listing's folders changed) is refused.
//
// Thread: any; no state; reads the file system.

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/SafeRemoval.h"

namespace tolm::model {

using engine::RemovalMode;
using engine::RemovalRules;

// A clean-up of reclaimable items on the one removal path (Reclaim in both
// modes, and the quick clean-up), prepared on the main thread by
// AppModel::prepareCleanup with the removal rules as they stand, and run on a
// background thread: it looks once at the running programs and skips an item
// one holds; every folder goes through the application's one remover
// (AppBackend::remove), which refuses what the rules keep and moves the others
// to the Trash (or removes them for good with hardDelete); a command item is
// cleaned by its tool. One record per item, as runCleaner
// (model/ReclaimCleaner.h) gives them. Blocks until done.
using ReclaimCleanup = std::function<std::vector<engine::Cleaner::Record>(const std::vector<engine::Reclaimable>&)>;

// How one path is removed: engine::removeItem, or a fake in tests.
using engine::ItemRemover;

// Why path may not be removed under rules, as one line for the user; none
// when it may.
std::optional<QString> removalRefusal(const std::string& path, const RemovalRules& rules,
                                      RemovalMode mode = RemovalMode::trash);

// A last look at one item, on the removal's own thread right before that
// item is removed (a duplicate's bytes compared with the copy kept): none to
// go on, or the outcome to give instead of removing it. stop is the removal
// rules' cancel flag (null when they carry none): a long look gives up once
// it is raised, and the item is then not removed.
using RemovalPrecheck =
    std::function<std::optional<engine::RemovalOutcome>(const engine::ListedItem&, const engine::CancelFlag* stop)>;

// Applies the rules to each item's path by its text, then removes each one
// that passed by `remove` (one call per item, in order), which checks the
// rest (identities, and that it is still the item listed) on the item it
// opens; precheck, when set, looks at each item first, unless the rules'
// cancel flag is up. One outcome
// per item, in the order given, its path the item's; one the remover did not
// remove always says why ("Couldn't remove PATH." when the remover did not).
// Blocks: call it off the main thread.
std::vector<engine::RemovalOutcome> removeEach(const std::vector<engine::ListedItem>& items, RemovalMode mode,
                                               const RemovalRules& rules, const ItemRemover& remove,
                                               const RemovalPrecheck& precheck = {});

// What a screen's model is told once its removal is done: one outcome per
// item, in the order given. Called on the main thread.
using RemovalDone = std::function<void(std::vector<engine::RemovalOutcome>)>;

// How a module screen's model hands listed items to the application's one
// removal path (AppModel::removeInBackground, to the Trash): with the
// anchors its listing was taken under. Returns at once; the checks, the
// moves and the freed figures run on a background thread, and done follows
// on the main thread. Tests pass a fake that may answer at once or later.
// precheck, when set, looks at each item on that thread right before it goes.
using BackgroundTrash = std::function<void(std::vector<engine::ListedItem> items, std::vector<engine::Anchor> anchors,
                                           RemovalDone done, RemovalPrecheck precheck)>;

// The line to show for a set of outcomes: the first failure's or refusal's
// message, with a count of the others when there are more; empty when every
// path was removed.
QString removalMessage(const std::vector<engine::RemovalOutcome>& outcomes);

}  // namespace tolm::model
