#pragma once
// The one way anything is moved to the Trash: the safety rules every removal
// obeys, and the outcome of each path. AppModel::trash() and
// AppModel::trashInBackground() are the entry points a screen calls; this
// header holds the parts they share and that tests check on their own.
//
// The rules: a removal targets exactly the path given (the move is a rename,
// a symbolic link goes as a link) and never "/", the home folder, a folder
// that holds the home folder, a scan root or anything at or inside a Trash
// folder. The text is checked first (for the reason to show), then the
// identities (engine/RemovalGuard.h), so any spelling of a protected folder
// is refused.
//
// Thread: any; no state; reads the file system for the identities.

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Trash.h"

namespace tolm::model {

// What became of one path.
struct RemovalOutcome {
    enum class Result { moved, refused, failed };
    std::string path;  // as given, raw bytes
    Result result = Result::failed;
    // One plain-text line for the user: why it was refused, or the system's
    // reason it could not be moved. Empty when it moved.
    QString message;

    bool moved() const { return result == Result::moved; }
};

// The folders no removal may take, each compared after its text is
// normalised (repeated slashes, "." and ".." folded, trailing slashes
// dropped), and scan roots also by identity.
struct RemovalRules {
    std::string home;                       // the home folder itself
    std::vector<std::string> scanRoots;     // each scan root itself
    std::vector<std::string> trashFolders;  // nothing at or inside these
};

// Why path may not be removed under rules, as one line for the user; none
// when it may. A relative or empty path is refused too: a removal only ever
// takes a full path.
std::optional<QString> removalRefusal(const std::string& path, const RemovalRules& rules);

// Applies the rules to each path, then moves each one that passed by `move`
// (one call per path, in order). One outcome per path, in the order given.
// Blocks while moving: call it off the main thread for many paths.
std::vector<RemovalOutcome> moveEachToTrash(const std::vector<std::string>& paths, const RemovalRules& rules,
                                            const std::function<engine::TrashOutcome(const std::string&)>& move);

// The line to show for a set of outcomes: the first failure's or refusal's
// message, with a count of the others when there are more; empty when every
// path moved.
QString removalMessage(const std::vector<RemovalOutcome>& outcomes);

}  // namespace tolm::model
