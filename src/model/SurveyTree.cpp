/*
 * Finds the nodes of a survey tree by full path and takes a removed file's bytes out of the tree.
 * The root holds one child per scan root, named by its full path. A path may lie under more than
 * one scan root when one sits inside another, so findNodesByPath returns a node for each, and
 * subtractFile updates every copy.
 */
#include "model/SurveyTree.h"

#include <algorithm>
#include <string_view>

#include "engine/common/PathText.h"

namespace tolm::model {
namespace {

using NodePtr = std::shared_ptr<engine::FSNode>;

NodePtr findBelow(const NodePtr& scanRoot, const std::string& path) {
    NodePtr node = scanRoot;
    // Strips the scan root's own path, leaving the components below it. For example, scan root
    // /home/a and path /home/a/x/y leave /x/y, walked as x then y.
    std::string_view rest = std::string_view(path).substr(scanRoot->name.size());
    while (node && !rest.empty()) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) break;
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        NodePtr next;
        for (const auto& child : node->children) {
            if (child->name == component) {
                next = child;
                break;
            }
        }
        // A missing component leaves node null, ending the walk with no match.
        node = std::move(next);
    }
    return node;
}

}  // namespace

std::vector<NodePtr> findNodesByPath(const NodePtr& root, const std::string& path) {
    std::vector<NodePtr> found;
    if (!root || path.empty()) return found;
    for (const auto& scanRoot : root->children) {
        if (!engine::isAtOrInside(path, scanRoot->name)) continue;  // the scan root's name is its full path
        if (NodePtr node = findBelow(scanRoot, path)) found.push_back(std::move(node));
    }
    return found;
}

NodePtr findNodeByPath(const NodePtr& root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty()) return root;
    std::vector<NodePtr> found = findNodesByPath(root, path);
    return found.empty() ? nullptr : std::move(found.front());
}

void subtractFile(const NodePtr& root, const std::string& filePath, std::int64_t bytes) {
    const auto slash = filePath.rfind('/');
    if (slash == std::string::npos) return;
    const std::string folder = slash == 0 ? std::string("/") : filePath.substr(0, slash);
    for (const NodePtr& holder : findNodesByPath(root, folder)) {
        holder->ownFileBytes = std::max<std::int64_t>(0, holder->ownFileBytes - bytes);
        holder->fileCount = std::max<std::int64_t>(0, holder->fileCount - 1);
        // The bytes come off the folder and each ancestor up to the tree's root.
        for (NodePtr node = holder; node; node = node->parent.lock()) node->size -= bytes;
    }
}

}  // namespace tolm::model
