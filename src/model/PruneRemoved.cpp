#include "model/PruneRemoved.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/common/PathText.h"
#include "model/SurveyTree.h"

namespace tolm::model {
namespace {

using NodePtr = std::shared_ptr<engine::FSNode>;

// Cuts node out of the tree and shrinks its ancestors.
void cutNode(const NodePtr& node) {
    const NodePtr parent = node->parent.lock();
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    const std::int64_t size = node->size;
    for (NodePtr ancestor = parent; ancestor; ancestor = ancestor->parent.lock()) ancestor->size -= size;
}

// What a tool freed of a folder it cleaned leaves the folder's figures and
// its ancestors'. Its subfolders' figures are out of date, and where the
// bytes went from is unknown: they leave, and the rest is the folder's own.
bool shrinkCleaned(const NodePtr& node, std::int64_t freed, std::vector<NodePtr>& cut) {
    freed = std::min(freed, node->size);
    if (freed <= 0) return false;
    for (NodePtr ancestor = node->parent.lock(); ancestor; ancestor = ancestor->parent.lock()) ancestor->size -= freed;
    node->size -= freed;
    node->ownFileBytes = node->size;
    for (NodePtr& child : node->children) cut.push_back(std::move(child));
    node->children.clear();
    return true;
}

// The file the largest files or the disk images list as item; none when
// neither does.
std::optional<engine::LargeFile> listedFile(const engine::ScanInsights& insights, const engine::ListedItem& item) {
    for (const auto* files : {&insights.topFiles, &insights.diskImages}) {
        for (const engine::LargeFile& file : *files) {
            if (file.path == item.path && file.identity.sameFileAs(item.identity)) return file;
        }
    }
    return std::nullopt;
}

// A removed folder's files leave their types' totals as its bytes leave the
// tree: by the tally its removal took of them, never below 0.
void subtractFromTypeTotals(engine::ScanInsights& insights, const engine::TypeTotals& removed) {
    for (const auto& [type, tally] : removed) {
        const auto it = insights.typeTotals.find(type);
        if (it == insights.typeTotals.end()) continue;
        it->second.bytes = std::max<std::int64_t>(0, it->second.bytes - tally.bytes);
        it->second.count = std::max<std::int64_t>(0, it->second.count - tally.count);
    }
}

// A listed file that went leaves its type's totals too.
void subtractFromTypeTotals(engine::ScanInsights& insights, const engine::LargeFile& file) {
    subtractFromTypeTotals(insights, engine::TypeTotals{{file.type, engine::TypeTally{file.size, 1}}});
}

// Drops the items and the listed files at or inside the folder that went.
bool dropListedInside(const std::string& folder, std::vector<engine::Reclaimable>& items,
                      engine::ScanInsights& insights) {
    const auto inside = [&folder](const std::string& p) { return engine::isAtOrInside(p, folder); };
    std::size_t dropped = std::erase_if(items, [&](const engine::Reclaimable& item) { return inside(item.path); });
    dropped += std::erase_if(insights.topFiles, [&](const engine::LargeFile& file) { return inside(file.path); });
    // The disk-image list shows files too; a trashed one must not stay listed.
    dropped += std::erase_if(insights.diskImages, [&](const engine::LargeFile& file) { return inside(file.path); });
    return dropped != 0;
}

// Cuts one item that went; whether anything changed.
bool pruneOne(const RemovedItem& removed, const NodePtr& root, std::vector<engine::Reclaimable>& items,
              engine::ScanInsights& insights, std::vector<NodePtr>& cut) {
    const engine::ListedItem& item = removed.listed;
    const auto sameItem = [&item](const engine::Reclaimable& listed) {
        return listed.path == item.path && listed.identity.sameFileAs(item.identity);
    };
    std::vector<NodePtr> nodes = findNodesByPath(root, item.path);
    std::erase_if(nodes, [&](const NodePtr& node) { return !node->identity().sameFileAs(item.identity); });
    // The tool cleaned inside the folder, which stays: offering it again
    // would offer what is gone.
    if (removed.toolCleaned) {
        bool changed = std::erase_if(items, sameItem) != 0;
        for (const NodePtr& node : nodes) changed = shrinkCleaned(node, removed.toolFreed, cut) || changed;
        return changed;
    }
    if (!nodes.empty()) {
        subtractFromTypeTotals(insights, removed.types);
        for (NodePtr& node : nodes) {
            cutNode(node);
            cut.push_back(std::move(node));
        }
        dropListedInside(item.path, items, insights);
        return true;
    }
    // Files are never nodes: a listed file's bytes leave its folders.
    if (const std::optional<engine::LargeFile> file = listedFile(insights, item)) {
        subtractFile(root, item.path, file->size);
        // The removal's own tally, when it took one: a file linked from
        // elsewhere keeps its blocks in its type.
        if (removed.types.empty()) {
            subtractFromTypeTotals(insights, *file);
        } else {
            subtractFromTypeTotals(insights, removed.types);
        }
        const auto same = [&](const engine::LargeFile& listed) {
            return listed.path == item.path && listed.identity.sameFileAs(item.identity);
        };
        std::erase_if(insights.topFiles, same);
        std::erase_if(insights.diskImages, same);
        return true;
    }
    const bool listedItem = std::any_of(items.begin(), items.end(), sameItem);
    return listedItem && dropListedInside(item.path, items, insights);
}

}  // namespace

bool pruneRemoved(const std::vector<RemovedItem>& went, const NodePtr& root, std::vector<engine::Reclaimable>& items,
                  engine::ScanInsights& insights, std::vector<NodePtr>& cut) {
    bool changed = false;
    for (const RemovedItem& item : went) changed = pruneOne(item, root, items, insights, cut) || changed;
    return changed;
}

}  // namespace tolm::model
