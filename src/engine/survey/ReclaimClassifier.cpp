/*
 * Matches survey tree folders against the ordered rule table kRules and turns the first rule that
 * holds into a category, a reclaim method and an age date. Each rule's test kind selects one
 * predicate over the folder's name, its full path, its path relative to home, or its parent.
 * collectReclaimables drives classify over a whole tree with an explicit stack, building each
 * child's path from its parent's. It lists each matched folder once by identity and, when the
 * category asks, does not descend into it.
 */
#include "engine/survey/ReclaimClassifier.h"

#include <sys/stat.h>

#include <string>
#include <unordered_set>
#include <utility>

#include "engine/common/PathText.h"
#include "engine/reclaim/ReclaimClassifierRules.h"

namespace tolm::engine::ReclaimClassifier {
namespace {

using namespace classifier;

// Empty rule values are skipped, so an unused slot never matches an empty name.
bool nameIsOneOf(const Rule& rule, std::string_view name) {
    for (std::string_view value : rule.values)
        if (!value.empty() && value == name) return true;
    return false;
}

bool nameBeginsWithOneOf(const Rule& rule, std::string_view name) {
    for (std::string_view value : rule.values)
        if (!value.empty() && name.starts_with(value)) return true;
    return false;
}

// True only for exactly home followed by suffix: home "/h" with suffix "/x" matches "/h/x" but not
// "/h/y/x". An empty suffix matches nothing, so an unset exceptAtHome excludes no path.
bool pathIsHomePlus(std::string_view path, std::string_view home, std::string_view suffix) {
    return !suffix.empty() && path.size() > home.size() && path.substr(0, home.size()) == home &&
           path.substr(home.size()) == suffix;
}

bool pathIsHomePlusOneOf(const Rule& rule, std::string_view path, std::string_view home) {
    for (std::string_view suffix : rule.values)
        if (pathIsHomePlus(path, home, suffix)) return true;
    return false;
}

// Searched for anywhere in path, not only as a prefix.
bool containsAppDataFolder(std::string_view path, std::string_view home) {
    std::string folder(home);
    folder += kAppDataFolder;
    return path.find(folder) != std::string_view::npos;
}

// stat follows links, so a manifest that is a link to an existing file counts.
bool cargoManifestBeside(const FSNode& parent) {
    std::string manifest = parent.path();
    appendPathComponent(manifest, kCargoManifest);
    struct stat st;
    return stat(manifest.c_str(), &st) == 0;
}

bool holds(const Rule& rule, const FSNode& node, std::string_view path, std::string_view home) {
    switch (rule.test) {
        case Test::homePath: return pathIsHomePlusOneOf(rule, path, home);
        case Test::namePrefix: return nameBeginsWithOneOf(rule, node.name);
        // A name rule holds everywhere except at the one home-relative place named by
        // exceptAtHome.
        case Test::name: return nameIsOneOf(rule, node.name) && !pathIsHomePlus(path, home, rule.exceptAtHome);
        case Test::cargoTarget: {
            if (!nameIsOneOf(rule, node.name)) return false;
            // A node whose parent is gone fails the rule.
            const auto parent = node.parent.lock();
            return parent && cargoManifestBeside(*parent);
        }
        case Test::appData:
            return nameIsOneOf(rule, node.name) &&
                   (rule.alsoContains.empty() || path.find(rule.alsoContains) != std::string_view::npos) &&
                   containsAppDataFolder(path, home);
        case Test::appDataUnderParent: {
            if (!nameIsOneOf(rule, node.name)) return false;
            const auto parent = node.parent.lock();
            return parent && parent->name == rule.parentName && containsAppDataFolder(path, home);
        }
    }
    // Reached only for a test value outside the listed cases.
    return false;
}

ReclaimMethod methodOf(const Rule& rule, std::string_view path) {
    // A rule naming no tool is reclaimed by moving to the Trash. Otherwise empty args are dropped,
    // and the place option is followed by the folder's path or its parent's.
    if (rule.tool.empty()) return ReclaimMethod::trash();
    std::vector<std::string> args;
    for (std::string_view arg : rule.args)
        if (!arg.empty()) args.emplace_back(arg);
    switch (rule.place) {
        case Place::none: break;
        case Place::folder:
            args.emplace_back(rule.placeOption);
            args.emplace_back(path);
            break;
        case Place::parentFolder:
            args.emplace_back(rule.placeOption);
            args.push_back(parentFolder(path));
            break;
    }
    return ReclaimMethod::command(std::string(rule.tool), std::move(args));
}

}  // namespace

std::optional<Match> classify(const FSNode& node, std::string_view path, std::string_view home) {
    for (const Rule& rule : kRules) {
        if (!holds(rule, node, path, home)) continue;
        const ReclaimCategory* category = findCategory(rule.categoryID);
        // The first rule that holds decides: if its category is not found, no later rule is tried.
        if (!category) return std::nullopt;
        TimePoint ageDate = node.lastModified;
        // With a parent-dated rule and no live parent, the folder's own time stays.
        if (rule.ageDate == AgeDate::parent)
            if (const auto parent = node.parent.lock()) ageDate = parent->lastModified;
        return Match{category, methodOf(rule, path), ageDate};
    }
    return std::nullopt;
}

std::optional<Match> classify(const FSNode& node, std::string_view home) { return classify(node, node.path(), home); }

void collectReclaimables(FSNode& node, std::string_view home, std::vector<Reclaimable>& items) {
    // Pending folders with their full paths, built once per visited folder
    // from the parent's path the way FSNode::path builds it.
    std::vector<std::pair<FSNode*, std::string>> pending;
    pending.emplace_back(&node, node.path());
    // A folder met twice (a bind mount inside a root showing another root's
    // folders) is one item: listed once, where the walk met it first. Only
    // matched folders are remembered: they are few, and what lies below a
    // folder met again is matched, and remembered, on its own.
    std::unordered_set<FileID> listed;
    while (!pending.empty()) {
        auto [current, path] = std::move(pending.back());
        pending.pop_back();
        std::optional<Match> match = classify(*current, path, home);
        // A folder with inode 0 is never checked for repeats; a repeated match is skipped together
        // with everything below it.
        if (match && current->fileID.inode != 0 && !listed.insert(current->fileID).second) continue;
        if (match) {
            current->reclaimCategory = match->category;
            Reclaimable item;
            item.id = path;
            item.path = std::move(path);
            item.size = current->size;
            item.identity = current->identity();
            item.categoryID = std::string(match->category->id);
            item.safety = match->category->safety;
            item.method = std::move(match->method);
            item.lastModified = match->ageDate;
            const bool stop = match->category->stopRecursion;
            items.push_back(std::move(item));
            if (stop) continue;
            // path was moved into the item, so it is taken back from the listed copy before the
            // children's paths are built from it.
            path = items.back().path;
        }
        // Reverse push keeps the pre-order: the first child is taken next.
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
            std::string childPath = path;
            // An empty parent path gives the child's bare name.
            if (childPath.empty()) {
                childPath = (*it)->name;
            } else {
                appendPathComponent(childPath, (*it)->name);
            }
            pending.emplace_back(it->get(), std::move(childPath));
        }
    }
}

}  // namespace tolm::engine::ReclaimClassifier
