/*
 * Decides what the Lens lists, maps and opens for a folder, and keeps LensState's three pieces of
 * state: the stack of opened folders, the ticks keyed by path, and the sizes of the folders handed
 * to a removal. Navigation only pushes and pops the stack. Ticking respects the busy marks that
 * come from the removal register. beginRemoval and finishRemoval bracket one removal at a time,
 * because removing() stays true while m_going is non-empty. relink rebinds every held node to a
 * new tree by path, so the stack and the ticks never point into a replaced tree.
 */
#include "screens/survey/LensState.h"

#include <algorithm>
#include <string_view>

#include "engine/common/PathText.h"

namespace tolm::screens {

NodePtr lensMapRoot(const NodePtr& root) {
    // Exactly one child is treated as the lone scan root; zero or several children leave the root
    // itself as the map root.
    if (root && root->children.size() == 1) return root->children.front();
    return root;
}

std::vector<NodePtr> lensListItems(const NodePtr& node) {
    std::vector<NodePtr> items;
    if (!node) return items;
    for (const auto& child : node->children) {
        // Null children are skipped here, so every returned node can be dereferenced by callers
        // such as selectAll.
        if (child && child->size >= 1) items.push_back(child);
    }
    if (items.empty()) {
        // Subfolders that all measure nothing are still what the folder
        // holds: listed, so that opening it never shows an empty list.
        for (const auto& child : node->children) {
            if (child) items.push_back(child);
        }
    }
    // stable_sort keeps sibling order among equal sizes: sizes 5, 9, 5 become 9, 5, 5, with the
    // two 5s in their original order.
    std::stable_sort(items.begin(), items.end(), [](const NodePtr& a, const NodePtr& b) { return a->size > b->size; });
    return items;
}

bool lensHasBubbles(const NodePtr& node) {
    if (!node) return false;
    return std::any_of(node->children.begin(), node->children.end(),
                       [](const NodePtr& child) { return child && child->size >= 1; });
}

bool lensCanOpen(const NodePtr& node) {
    if (!node) return false;
    return std::any_of(node->children.begin(), node->children.end(), [](const NodePtr& child) { return bool(child); });
}

std::string nodeTitle(const std::string& path) {
    if (path == "/") return path;
    std::string_view view(path);
    view = engine::withoutTrailingSlashes(view);
    const auto slash = view.rfind('/');
    // For "a/b" this yields "b"; a view with no slash is kept whole; an empty remainder, as for an
    // empty path, falls back to the full path.
    std::string last(slash == std::string_view::npos ? view : view.substr(slash + 1));
    return last.empty() ? path : last;
}

NodePtr LensState::currentNode(const NodePtr& root) const {
    return m_stack.empty() ? lensMapRoot(root) : m_stack.back();
}

void LensState::drillInto(const NodePtr& node) {
    // A null node is never pushed, because relink calls path() on every stack entry.
    if (node) m_stack.push_back(node);
}

void LensState::goBack() {
    if (!m_stack.empty()) m_stack.pop_back();
}

void LensState::startOver() {
    m_stack.clear();
    // Busy ticks survive, since selectNone keeps them.
    selectNone();
}

void LensState::toggleSelection(const NodePtr& node, bool ticked) {
    // The busy check blocks unticking as well as ticking, so a folder under removal keeps whatever
    // tick it had.
    if (!node || isBusy(node->path())) return;
    if (ticked) {
        m_selected[node->path()] = node;
    } else {
        m_selected.erase(node->path());
    }
}

void LensState::selectAll(const NodePtr& root) {
    for (const auto& node : lensListItems(currentNode(root))) {
        if (!isBusy(node->path())) m_selected[node->path()] = node;
    }
}

void LensState::selectNone() {
    std::erase_if(m_selected, [this](const auto& entry) { return !isBusy(entry.first); });
}

std::optional<engine::RemovalMode> LensState::removalOf(const std::string& path) const {
    // With no register set, every path reads as not busy.
    if (!m_removalOf) return std::nullopt;
    return m_removalOf(path);
}

bool LensState::hasTickedAncestor(const std::string& path) const {
    // Up the path one component at a time: byte order cannot tell, since a
    // sibling such as "alpha x" or "alpha.bak" sorts between "alpha" and
    // "alpha/sub".
    for (std::string folder = engine::parentFolder(path); !folder.empty(); folder = engine::parentFolder(folder)) {
        if (m_selected.count(folder) != 0) return true;
    }
    return false;
}

std::vector<NodePtr> LensState::outermostSelected() const {
    std::vector<NodePtr> outer;
    for (const auto& [path, node] : m_selected) {
        // Map iteration runs in path order, so the result is path-sorted as well.
        if (!hasTickedAncestor(path)) outer.push_back(node);
    }
    return outer;
}

qint64 LensState::selectedBytes() const {
    qint64 total = 0;
    // Only outermost folders are counted: with "a" (10 bytes) and "a/b" (4 bytes) both ticked, the
    // total is 10, not 14.
    for (const auto& node : outermostSelected()) total += node->size;
    return total;
}

void LensState::relink(const NodePtr& root) {
    std::vector<NodePtr> stack;
    for (const auto& node : m_stack) {
        NodePtr found = findNodeByPath(root, node->path());
        // The stack is cut at the first missing level so it never skips one: with [a, a/b, a/b/c]
        // and a/b gone, the stack becomes [a].
        if (!found) break;
        stack.push_back(std::move(found));
    }
    m_stack = std::move(stack);
    Selection selected;
    for (const auto& [path, node] : m_selected) {
        if (NodePtr found = findNodeByPath(root, path)) selected.emplace(path, std::move(found));
    }
    m_selected = std::move(selected);
}

std::vector<NodePtr> LensState::beginRemoval(const std::set<std::string>& kept) {
    // Only one removal per state runs at a time; m_going is cleared only by finishRemoval.
    if (removing()) return {};
    std::vector<NodePtr> going;
    for (const auto& node : outermostSelected()) {
        const std::string path = node->path();
        if (kept.count(path) != 0) continue;
        // The size is recorded now, so finishRemoval reports the bytes as listed at the start even
        // after the tree is pruned.
        m_going.emplace(path, node->size);
        going.push_back(node);
    }
    return going;
}

qint64 LensState::finishRemoval(const std::vector<engine::RemovalOutcome>& outcomes) {
    qint64 movedBytes = 0;
    for (const auto& [path, size] : m_going) {
        const bool went = std::any_of(outcomes.begin(), outcomes.end(), [&](const engine::RemovalOutcome& outcome) {
            // A folder with no outcome, or whose outcome is not removed(), counts as having
            // stayed; its size is not added and its ticks remain.
            return outcome.path == path && outcome.removed();
        });
        if (!went) continue;
        movedBytes += size;
        // Ticks on the folder that went and on anything inside it are dropped, by whole path
        // components.
        std::erase_if(m_selected, [&](const auto& entry) { return isAtOrInside(entry.first, path); });
    }
    // Clearing m_going ends removing(), so a new removal can begin.
    m_going.clear();
    return movedBytes;
}

}  // namespace tolm::screens
